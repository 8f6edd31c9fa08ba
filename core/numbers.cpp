/*
 * Reads and prints signed decimals held as an integer raw with four decimal places. Parse keeps
 * five decimals so that the fifth can round the fourth half to even, ToString prints the shortest
 * form, and FixedLit aborts on any text Parse refuses.
 */
#include "core/numbers.hpp"

#include <cstdlib>

std::string Fixed::ToString() const {
    int64_t a = raw < 0 ? -raw : raw;
    std::string s = raw < 0 ? "-" : "";
    s += std::to_string(a / kScale);
    int64_t frac = a % kScale;
    if (frac != 0) {
        std::string d = std::to_string(frac + kScale).substr(1);  // four digits, leading zeros kept
        while (d.back() == '0') d.pop_back();
        s.push_back('.');
        s.append(d);
    }
    return s;
}

bool Fixed::Parse(const std::string& text, Fixed& out) {
    size_t i = 0;
    bool neg = false;
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) neg = text[i++] == '-';
    int64_t whole = 0;
    size_t digits = 0;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9') {
        // Stops before whole times 100000 below can overflow int64.
        if (whole > 100000000000LL) return false;
        whole = whole * 10 + (text[i++] - '0');
        ++digits;
    }
    // Up to 5 decimals are kept so that the fifth can round the fourth (half to even).
    int64_t frac = 0;
    int fracDigits = 0;
    bool moreNonZero = false;
    if (i < text.size() && text[i] == '.') {
        ++i;
        while (i < text.size() && text[i] >= '0' && text[i] <= '9') {
            if (fracDigits < 5) { frac = frac * 10 + (text[i] - '0'); ++fracDigits; }
            else if (text[i] != '0') moreNonZero = true;
            ++i;
            ++digits;
        }
    }
    if (digits == 0 || i != text.size()) return false;
    while (fracDigits < 5) { frac *= 10; ++fracDigits; }
    int64_t raw5 = whole * 100000 + frac;  // value x 100000
    int64_t r = raw5 / 10, rem = raw5 % 10;
    // E.g. 0.00005 gives r 0 and rem 5, and r is even, so it stays 0; 0.00015 rounds up to 2; any
    // later nonzero digit forces rounding up.
    if (rem > 5 || (rem == 5 && (moreNonZero || r % 2 != 0))) ++r;
    out = FromRaw(neg ? -r : r);
    return true;
}

Fixed FixedLit(const char* text) {
    Fixed f;
    if (!Fixed::Parse(text, f)) std::abort();
    return f;
}
