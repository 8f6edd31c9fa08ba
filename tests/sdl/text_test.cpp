// Text drawn with FreeType gives the very pixels and metrics SDL2_ttf gave, in every face and size
// the game uses, for every text it shows and every pair of characters a name can hold.
#include <SDL.h>
#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "platform/common/text.hpp"

namespace {

FontSpec Font(const char* family, int hundredths, bool bold, bool underline = false) {
    FontSpec f;
    f.family = family;
    f.hundredthsPt = static_cast<int16_t>(hundredths);
    f.bold = bold;
    f.underline = underline;
    return f;
}

// Every face, size and style the game draws text in.
const std::vector<FontSpec>& GameFonts() {
    static const std::vector<FontSpec> fonts = {
        Font("Arial", 825, false),         Font("Arial", 825, true),         Font("Arial", 825, true, true),
        Font("Arial", 975, true),          Font("Verdana", 1200, true),      Font("Tahoma", 1425, true),
        Font("Tahoma", 975, true, true),   Font("Tahoma", 825, false),       Font("Tahoma", 825, true),
    };
    return fonts;
}

// The texts the game shows, whatever their font.
std::vector<std::string> GameTexts() {
    std::vector<std::string> texts = {
        "Loading...", "Game over! Please enter your name:", "Okey!", "Boss", "Mission Complete!",
        "\xE6\x8E\x92\xE8\xA1\x8C\xE6\xA6\x9C", "Scores cannot be kept!", "This score was not saved!",
        "Esc closes it", "Final Stage", "Zo\xC3\xAB", "1: Zo\xC3\xAB", "Score: 1234567   Date: 12/12/2026",
        "10: A name as long as the box takes", "Score: 0   Date: 01/01/2000", "4x", "0.25x", "16x",
        "The Signal", "Heaven Island", "Dark Attack", "Peace Sea", "Eve Battle", "Blood Strike",
        "Boss: Sub X520", "Boss: Sub-X 520", "Boss: Crab-41", "Boss: Hollow U", "Boss: Monster 571",
        "Boss: Sub UFO", "Boss: Water Plane M40", " ", "   ", "\xEF\xBB\xBF" "BOM", "bad \xC3 byte",
        "\xF0\x9F\x8E\xAE game pad", "The game cannot start: /home/j\xC3\xB6rg/tidebreaker/pictures/splash.png is missing"};
    for (int n = 1; n <= 6; ++n) texts.push_back("Stage " + std::to_string(n));
    for (int n : {0, 5, 10, 50, 100, 250, 1000, 12345, 99999, 2147483647}) texts.push_back(std::to_string(n));
    // Every character a name can start with, and every pair of them side by side (kerning).
    for (int c = 0x20; c < 0x7F; ++c) {
        texts.push_back(std::string(1, static_cast<char>(c)));
        for (int d = 0x20; d < 0x7F; ++d) texts.push_back({static_cast<char>(c), static_cast<char>(d)});
    }
    for (int c = 0xA0; c <= 0xFF; ++c) {
        std::string ch = {static_cast<char>(0xC0 | c >> 6), static_cast<char>(0x80 | (c & 0x3F))};
        texts.push_back(ch);
        texts.push_back("A" + ch + "V");
    }
    return texts;
}

// The text as SDL2_ttf drew it: the same faces, styles and hinting, blended in white.
class SdlTtfText {
public:
    explicit SdlTtfText(std::unique_ptr<FontFaces> faces) : faces_(std::move(faces)) { TTF_Init(); }
    ~SdlTtfText() {
        for (auto& kv : fonts_)
            if (kv.second) TTF_CloseFont(kv.second);
        TTF_Quit();
    }
    TTF_Font* Open(const FontSpec& font) {
        auto key = std::make_tuple(std::string(font.family), int(font.hundredthsPt), font.bold, font.underline);
        auto it = fonts_.find(key);
        if (it != fonts_.end()) return it->second;
        int px = static_cast<int>(font.hundredthsPt * 96 / 7200.0 + 0.5);
        TTF_Font* f = TTF_OpenFont(faces_->File(font.family, font.bold).c_str(), px);
        if (f) {
            int style = TTF_STYLE_NORMAL;
            if (font.bold && !(TTF_GetFontStyle(f) & TTF_STYLE_BOLD)) {
                const char* name = TTF_FontFaceStyleName(f);
                if (!name || std::string(name).find("Bold") == std::string::npos) style |= TTF_STYLE_BOLD;
            }
            if (font.underline) style |= TTF_STYLE_UNDERLINE;
            TTF_SetFontStyle(f, style);
            TTF_SetFontHinting(f, TTF_HINTING_NORMAL);
        }
        return fonts_[key] = f;
    }
    TextImage Render(const FontSpec& font, const std::string& utf8) {
        TextImage out;
        TTF_Font* f = Open(font);
        if (!f || utf8.empty()) {
            out.height = f ? TTF_FontHeight(f) : 0;
            return out;
        }
        SDL_Surface* s = TTF_RenderUTF8_Blended(f, utf8.c_str(), SDL_Color{255, 255, 255, 255});
        if (!s) return out;
        SDL_Surface* rgba = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
        SDL_FreeSurface(s);
        out.width = rgba->w;
        out.height = rgba->h;
        for (int y = 0; y < out.height; ++y)
            for (int x = 0; x < out.width; ++x)
                out.coverage.push_back(static_cast<const uint8_t*>(rgba->pixels)[y * rgba->pitch + x * 4 + 3]);
        SDL_FreeSurface(rgba);
        return out;
    }
    int Width(const FontSpec& font, const std::string& utf8) {
        int w = 0, h = 0;
        TTF_Font* f = Open(font);
        return f && !utf8.empty() && TTF_SizeUTF8(f, utf8.c_str(), &w, &h) == 0 ? w : 0;
    }
    int Height(const FontSpec& font) {
        TTF_Font* f = Open(font);
        return f ? TTF_FontHeight(f) : 0;
    }

private:
    std::unique_ptr<FontFaces> faces_;
    std::map<std::tuple<std::string, int, bool, bool>, TTF_Font*> fonts_;
};

// The system's faces, except that a bold one is never found: bold is synthesised.
class NoBoldFaces : public FontFaces {
public:
    std::string File(const std::string& family, bool) override { return system_->File(family, false); }

private:
    std::unique_ptr<FontFaces> system_ = MakeFontFaces();
};

// A face that kerns in its positioning table's default script, as the faces found for the game's
// families do not (theirs kern from the older kerning table, or not at all).
class GposKernedFaces : public FontFaces {
public:
    std::string File(const std::string&, bool bold) override {
        return std::string("/usr/share/fonts/opentype/urw-base35/NimbusSans-") + (bold ? "Bold" : "Regular") + ".otf";
    }
};

void ExpectSamePixels(SdlTtfText& before, TtfText& now, const std::vector<FontSpec>& fonts) {
    std::vector<std::string> texts = GameTexts();
    for (const FontSpec& font : fonts) {
        std::string name = std::string(font.family) + " " + std::to_string(font.hundredthsPt) +
                           (font.bold ? " bold" : "") + (font.underline ? " underlined" : "");
        EXPECT_EQ(now.Height(font), before.Height(font)) << name;
        int differ = 0;
        for (const std::string& text : texts) {
            TextImage a = before.Render(font, text), b = now.Render(font, text);
            bool same = a.width == b.width && a.height == b.height && a.coverage == b.coverage &&
                        now.Width(font, text) == before.Width(font, text);
            if (!same && ++differ <= 5)
                ADD_FAILURE() << name << " \"" << text << "\": " << a.width << "x" << a.height << " against "
                              << b.width << "x" << b.height << ", width " << before.Width(font, text) << " against "
                              << now.Width(font, text);
        }
        EXPECT_EQ(differ, 0) << name;
    }
}

TEST(Text, FreeTypeDrawsWhatSdlTtfDrew) {
    SdlTtfText before(MakeFontFaces());
    TtfText now(MakeFontFaces());
    ExpectSamePixels(before, now, GameFonts());
}

TEST(Text, PositioningTableKerningIsWhatSdlTtfMade) {
    SdlTtfText before(std::make_unique<GposKernedFaces>());
    TtfText now(std::make_unique<GposKernedFaces>());
    ExpectSamePixels(before, now, {Font("Arial", 825, false), Font("Arial", 975, true)});
}

TEST(Text, SyntheticBoldIsWhatSdlTtfMade) {
    SdlTtfText before(std::make_unique<NoBoldFaces>());
    TtfText now(std::make_unique<NoBoldFaces>());
    ExpectSamePixels(before, now, {Font("Arial", 825, true, true), Font("Verdana", 1200, true), Font("Tahoma", 1425, true)});
}

}  // namespace
