// Line breaking of the start-up error, for SDL's message box (characters) and the window (pixels).
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "platform/common/text.hpp"

namespace {

// True when `s` holds only whole UTF-8 characters.
bool WholeUtf8(const std::string& s) {
    for (size_t i = 0; i < s.size();) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        size_t n = c < 0x80 ? 1 : c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 0;
        if (n == 0 || i + n > s.size()) return false;
        for (size_t k = 1; k < n; ++k)
            if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) return false;
        i += n;
    }
    return true;
}

std::string WithoutSpaces(std::string s) {
    std::erase(s, ' ');
    return s;
}

}  // namespace

TEST(WrapWords, EveryLineFitsAndNothingIsLostOrCutInsideACharacter) {
    const std::string path = "/home/zoë/Spïele/Tïdebreaker-für-älle/assets/pictures/boss3.png";
    const std::string message =
        "picture " + path + " cannot be read (Couldn't open " + path + "); it must be a 70 x 34 PNG";
    // Characters as in the box; bytes stand for any other measure, such as pixels.
    struct Case {
        size_t limit;
        bool bytes;
    };
    for (const Case c : {Case{12, false}, Case{20, false}, Case{60, false}, Case{21, true}, Case{22, true}}) {
        auto size = [&](const std::string& l) { return c.bytes ? l.size() : CountCharacters(l); };
        auto fits = [&](const std::string& l) { return size(l) <= c.limit; };
        const std::vector<std::string> lines = WrapWords(message, fits);
        std::string joined;
        for (const std::string& line : lines) {
            EXPECT_LE(size(line), c.limit) << line;
            EXPECT_TRUE(WholeUtf8(line)) << line;
            joined += line;
        }
        EXPECT_EQ(WithoutSpaces(joined), WithoutSpaces(message)) << "limit " << c.limit;
        // A word short enough for a line is never split.
        std::istringstream words(message);
        for (std::string word; words >> word;) {
            if (size(word) > c.limit) continue;
            bool whole = false;
            for (const std::string& line : lines) whole = whole || line.find(word) != std::string::npos;
            EXPECT_TRUE(whole) << word << " split at "
                               << "limit " << c.limit;
        }
    }
}
