// The fontconfig stand-in of include/fontconfig/fontconfig.h: a family's own font where Windows
// has it (its Fonts folder), else one of the fonts that come with the game (fonts/ in the program
// folder), chosen as fontconfig chooses on Linux. A STOPGAP of the Windows port's first phase.
#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include <fontconfig/fontconfig.h>

#include <cstring>
#include <string>

struct FcConfig {};
struct FcPattern {
    std::string family;
    bool bold = false;
    std::string file;  // in a match: the font file, and `family` the family it holds
};

namespace {

struct Face {
    const char* family;   // as asked
    const char* windows;  // the family's own files in Windows' Fonts folder, regular and bold
    const char* windowsBold;
    const char* standIn;  // the family that comes with the game in its place, and its files
    const char* standInFile;
    const char* standInBoldFile;
};

// Arial's metrics are Liberation Sans's; Verdana's stand-in on Linux is DejaVu Sans; a narrow
// Tahoma is better met by the condensed DejaVu.
constexpr Face kFaces[] = {
    {"Arial", "arial.ttf", "arialbd.ttf", "Liberation Sans", "LiberationSans-Regular.ttf", "LiberationSans-Bold.ttf"},
    {"Tahoma", "tahoma.ttf", "tahomabd.ttf", "DejaVu Sans Condensed", "DejaVuSansCondensed.ttf",
     "DejaVuSansCondensed-Bold.ttf"},
    {"Verdana", "verdana.ttf", "verdanab.ttf", "DejaVu Sans", "DejaVuSans.ttf", "DejaVuSans-Bold.ttf"},
    {"DejaVu Sans Condensed", nullptr, nullptr, "DejaVu Sans Condensed", "DejaVuSansCondensed.ttf",
     "DejaVuSansCondensed-Bold.ttf"},
};

bool IsFile(const std::string& path) {
    DWORD a = GetFileAttributesA(path.c_str());
    return a != INVALID_FILE_ATTRIBUTES && !(a & FILE_ATTRIBUTE_DIRECTORY);
}

std::string WindowsFonts() {
    char dir[MAX_PATH];
    UINT n = GetWindowsDirectoryA(dir, MAX_PATH);
    return n > 0 && n < MAX_PATH ? std::string(dir, n) + "\\Fonts\\" : "";
}

std::string BundledFonts() {
    char exe[MAX_PATH];
    DWORD n = GetModuleFileNameA(nullptr, exe, MAX_PATH);
    std::string path(exe, n < MAX_PATH ? n : 0);
    size_t slash = path.find_last_of("\\/");
    return slash == std::string::npos ? "" : path.substr(0, slash) + "\\fonts\\";
}

}  // namespace

FcConfig* FcInitLoadConfigAndFonts() { return new FcConfig; }
void FcConfigDestroy(FcConfig* config) { delete config; }
void FcFini() {}
FcPattern* FcPatternCreate() { return new FcPattern; }
void FcPatternDestroy(FcPattern* pattern) { delete pattern; }

FcBool FcPatternAddString(FcPattern* pattern, const char* object, const FcChar8* value) {
    if (std::strcmp(object, FC_FAMILY) == 0) pattern->family = reinterpret_cast<const char*>(value);
    return 1;
}

FcBool FcPatternAddInteger(FcPattern* pattern, const char* object, int value) {
    if (std::strcmp(object, FC_WEIGHT) == 0) pattern->bold = value >= FC_WEIGHT_BOLD;
    return 1;
}

FcBool FcConfigSubstitute(FcConfig*, FcPattern*, FcMatchKind) { return 1; }
void FcDefaultSubstitute(FcPattern*) {}

FcPattern* FcFontMatch(FcConfig*, FcPattern* pattern, FcResult* result) {
    const Face* face = &kFaces[2];  // any other family: a plain sans
    for (const Face& f : kFaces)
        if (pattern->family == f.family) face = &f;
    auto* match = new FcPattern;
    std::string windows = face->windows ? WindowsFonts() : "";
    if (!windows.empty() && IsFile(windows + (pattern->bold ? face->windowsBold : face->windows))) {
        match->family = face->family;
        match->file = windows + (pattern->bold ? face->windowsBold : face->windows);
    } else {
        match->family = face->standIn;
        match->file = BundledFonts() + (pattern->bold ? face->standInBoldFile : face->standInFile);
    }
    *result = FcResultMatch;
    return match;
}

FcResult FcPatternGetString(const FcPattern* pattern, const char* object, int n, FcChar8** value) {
    const std::string* s = std::strcmp(object, FC_FILE) == 0     ? &pattern->file
                           : std::strcmp(object, FC_FAMILY) == 0 ? &pattern->family
                                                                 : nullptr;
    if (!s || n != 0) return FcResultNoMatch;
    *value = reinterpret_cast<FcChar8*>(const_cast<char*>(s->c_str()));
    return FcResultMatch;
}
