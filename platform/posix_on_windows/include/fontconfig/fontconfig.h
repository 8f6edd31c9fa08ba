// fontconfig, which Windows lacks, standing in for the one question the text code asks it: which
// font file stands in for a family. A STOPGAP of the Windows port's first phase (fonts.cpp beside
// this folder answers); the second phase gives the OS interface a font question of its own.
#pragma once

typedef unsigned char FcChar8;
typedef int FcBool;
struct FcConfig;
struct FcPattern;
enum FcResult { FcResultMatch, FcResultNoMatch };
enum FcMatchKind { FcMatchPattern, FcMatchFont };

#define FC_FAMILY "family"
#define FC_FILE "file"
#define FC_WEIGHT "weight"
#define FC_SLANT "slant"
#define FC_WEIGHT_REGULAR 80
#define FC_WEIGHT_BOLD 200
#define FC_SLANT_ROMAN 0

extern "C++" {
FcConfig* FcInitLoadConfigAndFonts();
void FcConfigDestroy(FcConfig* config);
void FcFini();
FcPattern* FcPatternCreate();
void FcPatternDestroy(FcPattern* pattern);
FcBool FcPatternAddString(FcPattern* pattern, const char* object, const FcChar8* value);
FcBool FcPatternAddInteger(FcPattern* pattern, const char* object, int value);
FcBool FcConfigSubstitute(FcConfig* config, FcPattern* pattern, FcMatchKind kind);
void FcDefaultSubstitute(FcPattern* pattern);
FcPattern* FcFontMatch(FcConfig* config, FcPattern* pattern, FcResult* result);
FcResult FcPatternGetString(const FcPattern* pattern, const char* object, int n, FcChar8** value);
}
