#include "base/numbers.hpp"

#include <cmath>
#include <cstdlib>

Fixed Fixed::FromDouble(double v) {
    if (!(std::fabs(v) < 0x1p49)) std::abort();
    if (v == 0) return {};
    // |v| is m x 2^(e - 53) with m a 53-bit integer, and 10000 is 625 x 2^4, so |v| x 10000 is
    // exactly (m x 625) / 2^(49 - e): an integer below 2^63 over a power of two. Scaling the double
    // by 10000 instead would round first and could land on a tie that the exact value is not.
    int e = 0;
    const double frac = std::frexp(std::fabs(v), &e);
    const uint64_t n = static_cast<uint64_t>(std::ldexp(frac, 53)) * 625;
    const int shift = 49 - e;
    uint64_t q = 0;
    if (shift <= 0) {
        q = n << -shift;
    } else if (shift < 64) {
        q = n >> shift;
        const uint64_t rest = n & ((uint64_t{1} << shift) - 1), half = uint64_t{1} << (shift - 1);
        if (rest > half || (rest == half && (q & 1) != 0)) ++q;
    }  // shift >= 64: below half of 0.0001
    const int64_t raw = static_cast<int64_t>(q);
    return FromRaw(v < 0 ? -raw : raw);
}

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
            if (fracDigits < 5) {
                frac = frac * 10 + (text[i] - '0');
                ++fracDigits;
            } else if (text[i] != '0') moreNonZero = true;
            ++i;
            ++digits;
        }
    }
    if (digits == 0 || i != text.size()) return false;
    while (fracDigits < 5) {
        frac *= 10;
        ++fracDigits;
    }
    int64_t raw5 = whole * 100000 + frac;  // value x 100000
    int64_t r = raw5 / 10, rem = raw5 % 10;
    if (rem > 5 || (rem == 5 && (moreNonZero || r % 2 != 0))) ++r;
    out = FromRaw(neg ? -r : r);
    return true;
}

Fixed FixedLit(const char* text) {
    Fixed f;
    if (!Fixed::Parse(text, f)) std::abort();
    return f;
}
