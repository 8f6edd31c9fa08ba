// The text's pixels and metrics stay what they have always been (SDL2_ttf's, which the game's own
// FreeType code replaced after a test compared the two on all of this): checksums of every text
// the game shows and every pair of characters a name can hold, in every face, size and style the
// game uses, with Debian 12's faces and FreeType.
#include <gtest/gtest.h>

#include <cinttypes>
#include <cstdio>
#include <memory>
#include <string>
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

// The texts the game shows, whatever their font.
std::vector<std::string> ShownTexts() {
    std::vector<std::string> texts = {
        "Loading...",
        "Game over! Please enter your name:",
        "Okey!",
        "Boss",
        "Mission Complete!",
        "\xE6\x8E\x92\xE8\xA1\x8C\xE6\xA6\x9C",
        "Scores cannot be kept!",
        "This score was not saved!",
        "Esc closes it",
        "Final Stage",
        "Zo\xC3\xAB",
        "1: Zo\xC3\xAB",
        "Score: 1234567   Date: 12/12/2026",
        "10: A name as long as the box takes",
        "Score: 0   Date: 01/01/2000",
        "4x",
        "0.25x",
        "16x",
        "The Signal",
        "Heaven Island",
        "Dark Attack",
        "Peace Sea",
        "Eve Battle",
        "Blood Strike",
        "Boss: Sub X520",
        "Boss: Sub-X 520",
        "Boss: Crab-41",
        "Boss: Hollow U",
        "Boss: Monster 571",
        "Boss: Sub UFO",
        "Boss: Water Plane M40",
        " ",
        "   ",
        "\xEF\xBB\xBF"
        "BOM",
        "bad \xC3 byte",
        "\xF0\x9F\x8E\xAE game pad",
        "The game cannot start: /home/j\xC3\xB6rg/tidebreaker/pictures/splash.png is missing"};
    for (int n = 1; n <= 6; ++n) texts.push_back("Stage " + std::to_string(n));
    for (int n : {0, 5, 10, 50, 100, 250, 1000, 12345, 99999, 2147483647}) texts.push_back(std::to_string(n));
    return texts;
}

std::vector<std::string> PairTexts() {
    std::vector<std::string> texts;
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

// FNV-1a over the texts' sizes, widths and coverage.
struct Sum {
    uint64_t h = 1469598103934665603ull;
    void Add(const void* p, size_t n) {
        for (size_t i = 0; i < n; ++i) h = (h ^ static_cast<const uint8_t*>(p)[i]) * 1099511628211ull;
    }
    void Add(int v) { Add(&v, sizeof v); }
};

struct Expected {
    FontSpec font;
    uint64_t shown, pairs;  // the game's texts; every character and pair of characters
};

void ExpectSums(std::unique_ptr<FontFaces> faces, const std::vector<Expected>& table) {
    TtfText text(std::move(faces));
    const std::vector<std::string> shownTexts = ShownTexts(), pairTexts = PairTexts();
    for (const Expected& e : table) {
        std::string name = std::string(e.font.family) + " " + std::to_string(e.font.hundredthsPt) +
                           (e.font.bold ? " bold" : "") + (e.font.underline ? " underlined" : "");
        const auto sum = [&](const std::vector<std::string>& texts) {
            Sum s;
            s.Add(text.Height(e.font));
            for (const std::string& t : texts) {
                TextImage image = text.Render(e.font, t);
                s.Add(image.width);
                s.Add(image.height);
                s.Add(text.Width(e.font, t));
                s.Add(image.coverage.data(), image.coverage.size());
            }
            return s;
        };
        Sum shown = sum(shownTexts), pairs = sum(pairTexts);
        EXPECT_EQ(shown.h, e.shown) << name << ": the texts the game shows have changed";
        EXPECT_EQ(pairs.h, e.pairs) << name << ": characters or pairs of them have changed";
        if (shown.h != e.shown || pairs.h != e.pairs)
            std::printf("    {Font(\"%s\", %d, %s%s), 0x%016" PRIx64 "ull, 0x%016" PRIx64 "ull},\n", e.font.family,
                        e.font.hundredthsPt, e.font.bold ? "true" : "false", e.font.underline ? ", true" : "", shown.h,
                        pairs.h);
    }
}

TEST(Text, TheGameTextsKeepTheirPixels) {
    ExpectSums(MakeFontFaces(), {
                                    {Font("Arial", 825, false), 0xe5361fa56e7cc23eull, 0xedde93472437efb0ull},
                                    {Font("Arial", 825, true), 0xb4642c26188b75f0ull, 0xfc31d2f62f52cad3ull},
                                    {Font("Arial", 825, true, true), 0x34262fea26361af8ull, 0x0a5b1a13f73c127cull},
                                    {Font("Arial", 975, true), 0x5c31056738e4645aull, 0xf3bcfa4a6fbd194bull},
                                    {Font("Verdana", 1200, true), 0x9a4d4d7a28713d70ull, 0x248da415c9c91e11ull},
                                    {Font("Tahoma", 1425, true), 0x748d852927982717ull, 0x0158d4cfb457647full},
                                    {Font("Tahoma", 975, true, true), 0xc43ac9b6a0f71208ull, 0xa11f94acaac8da0dull},
                                    {Font("Tahoma", 825, false), 0x815306ce67bcbea0ull, 0x9272111201acbb9full},
                                    {Font("Tahoma", 825, true), 0x573a3cb2caaca3eeull, 0x74da1f6760b2076full},
                                });
}

// A face that kerns in its positioning table's default script, as the game's faces do not.
TEST(Text, PositioningTableKerningKeepsItsPixels) {
    ExpectSums(std::make_unique<GposKernedFaces>(),
               {
                   {Font("Arial", 825, false), 0x52e0f420fbb2506eull, 0x95cfe2d2c543abacull},
                   {Font("Arial", 975, true), 0x4d9a9d4482af2fd2ull, 0xeb47308170ae58a0ull},
               });
}

// Where no bold face is found, bold is synthesised.
TEST(Text, SyntheticBoldKeepsItsPixels) {
    ExpectSums(std::make_unique<NoBoldFaces>(),
               {
                   {Font("Arial", 825, true, true), 0xf98e75d0a4108945ull, 0x550bbab9d16d719full},
                   {Font("Verdana", 1200, true), 0xd3668fc1df96bca3ull, 0xd05f3843fb97edd1ull},
                   {Font("Tahoma", 1425, true), 0x670fa4806bd10423ull, 0x5abdcc8d784513f5ull},
               });
}

// fontconfig is let go once the game's faces are found; a later lookup reads it afresh.
TEST(Text, FacesAreFoundAgainAfterFontconfigIsLetGo) {
    std::string arial = MakeFontFaces()->File("Arial", false), tahoma = MakeFontFaces()->File("Tahoma", true);
    ASSERT_NE(arial, "");
    std::unique_ptr<FontFaces> faces = MakeFontFaces();
    EXPECT_EQ(faces->File("DejaVu Sans", false), "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");
    EXPECT_EQ(faces->File("Arial", false), arial);
    EXPECT_EQ(faces->File("Tahoma", true), tahoma);
}

}  // namespace
