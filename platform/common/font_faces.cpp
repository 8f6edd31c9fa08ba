// The installed faces that stand in for the game's fonts, as fontconfig chooses them.
#include <fontconfig/fontconfig.h>

#include <map>
#include <utility>

#include "platform/common/text.hpp"

namespace {

// Asks fontconfig for the face that best stands in for `family`; sets `matched` to its family.
std::string MatchOne(FcConfig* config, const std::string& family, bool bold, std::string& matched) {
    std::string file;
    if (!config) return file;
    FcPattern* pat = FcPatternCreate();
    FcPatternAddString(pat, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
    FcPatternAddInteger(pat, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    FcPatternAddInteger(pat, FC_SLANT, FC_SLANT_ROMAN);
    FcConfigSubstitute(config, pat, FcMatchPattern);
    FcDefaultSubstitute(pat);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(config, pat, &result);
    if (match) {
        FcChar8* path = nullptr;
        FcChar8* fam = nullptr;
        if (FcPatternGetString(match, FC_FILE, 0, &path) == FcResultMatch && path)
            file = reinterpret_cast<const char*>(path);
        if (FcPatternGetString(match, FC_FAMILY, 0, &fam) == FcResultMatch && fam)
            matched = reinterpret_cast<const char*>(fam);
        FcPatternDestroy(match);
    }
    FcPatternDestroy(pat);
    return file;
}

std::string MatchFontFile(FcConfig* config, const std::string& family, bool bold) {
    std::string matched;
    std::string file = MatchOne(config, family, bold, matched);
    // Tahoma is narrow; where it is missing, a condensed sans keeps its lines the width they were
    // laid out for (the high-score list) better than a regular one.
    if (family == "Tahoma" && matched != "Tahoma") {
        std::string condensed;
        std::string alt = MatchOne(config, "DejaVu Sans Condensed", bold, condensed);
        if (alt.find("Condensed") != std::string::npos) return alt;
    }
    return file;
}

// Looks every (family, bold) of `wanted` up in one reading of the font configuration, then lets
// fontconfig go: its configuration, caches and file names would otherwise stay in memory for the
// whole game, for lookups that are all made at once.
std::map<std::pair<std::string, bool>, std::string> LookUp(const std::vector<std::string>& wanted) {
    std::map<std::pair<std::string, bool>, std::string> files;
    FcConfig* config = FcInitLoadConfigAndFonts();
    for (const std::string& family : wanted)
        for (bool bold : {false, true}) files[{family, bold}] = MatchFontFile(config, family, bold);
    if (config) FcConfigDestroy(config);
    FcFini();
    return files;
}

class FontconfigFaces : public FontFaces {
public:
    // The game's three families, looked up when the first text is drawn.
    FontconfigFaces() : files_(LookUp({"Arial", "Tahoma", "Verdana"})) {}
    std::string File(const std::string& family, bool bold) override {
        auto it = files_.find({family, bold});
        if (it == files_.end()) {
            files_.merge(LookUp({family}));
            it = files_.find({family, bold});
        }
        return it->second;
    }

private:
    std::map<std::pair<std::string, bool>, std::string> files_;
};

}  // namespace

std::unique_ptr<FontFaces> MakeFontFaces() { return std::make_unique<FontconfigFaces>(); }
