// Names are kept as UTF-8 in the game and as Windows-1252 in data.dat.
#include <cstdint>
#include <string>

#include "base/utf8.hpp"
#include "scores/scores.hpp"

namespace {

// Code points of 0x80..0x9F in Windows-1252 (0 where the code page leaves a hole).
constexpr uint16_t kHigh[32] = {0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
                                0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
                                0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

// Decodes one UTF-8 sequence at s[i]; false for a malformed one (then `len` is 1, so the caller
// skips just the bad byte and resynchronises on the next).
bool DecodeUtf8(const std::string& s, size_t i, uint32_t& cp, size_t& len) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    len = 1;
    uint32_t min;
    size_t n;
    if (c < 0x80) {
        cp = c;
        return true;
    }
    if ((c & 0xE0) == 0xC0) {
        cp = c & 0x1F;
        n = 2;
        min = 0x80;
    } else if ((c & 0xF0) == 0xE0) {
        cp = c & 0x0F;
        n = 3;
        min = 0x800;
    } else if ((c & 0xF8) == 0xF0) {
        cp = c & 0x07;
        n = 4;
        min = 0x10000;
    } else return false;
    if (i + n > s.size()) return false;
    for (size_t k = 1; k < n; ++k) {
        unsigned char cc = static_cast<unsigned char>(s[i + k]);
        if (!IsUtf8Continuation(cc)) return false;
        cp = (cp << 6) | (cc & 0x3F);
    }
    // Overlong forms would smuggle in characters (even NUL) under another spelling.
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
    len = n;
    return true;
}

char ToCp1252(uint32_t cp) {
    if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF)) return static_cast<char>(cp);
    for (int k = 0; k < 32; ++k)
        if (kHigh[k] != 0 && kHigh[k] == cp) return static_cast<char>(0x80 + k);
    return '?';
}

void AppendUtf8(std::string& out, uint32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

}  // namespace

std::string Utf8ToCp1252(const std::string& utf8) {
    std::string out;
    for (size_t i = 0; i < utf8.size();) {
        uint32_t cp = 0;
        size_t len = 1;
        out += DecodeUtf8(utf8, i, cp, len) ? ToCp1252(cp) : '?';
        i += len;
    }
    return out;
}

std::string Cp1252ToUtf8(const std::string& bytes) {
    std::string out;
    for (char ch : bytes) {
        unsigned char c = static_cast<unsigned char>(ch);
        uint32_t cp = c;
        if (c >= 0x80 && c < 0xA0) cp = kHigh[c - 0x80] ? kHigh[c - 0x80] : '?';
        AppendUtf8(out, cp);
    }
    return out;
}

// What the box shows is what the file keeps: a character the code page lacks would come back as '?'.
bool NameFitsRecord(const std::string& utf8) {
    const std::string bytes = Utf8ToCp1252(utf8);
    return bytes.size() <= 16 && Cp1252ToUtf8(bytes) == utf8;
}
