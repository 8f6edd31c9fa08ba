// Number rules shared by every step of the game: fixed-point values with four decimals,
// Int() as floor, and rounding to the nearest integer with ties to the even neighbour.
#pragma once

#include <cmath>
#include <cstdint>
#include <string>

// Round half to even, the rule for every non-integer stored into an integer.
inline int64_t RoundHalfEven(double v) {
    double f = std::floor(v);
    double diff = v - f;
    if (diff > 0.5) return static_cast<int64_t>(f) + 1;
    if (diff < 0.5) return static_cast<int64_t>(f);
    int64_t i = static_cast<int64_t>(f);
    return (i % 2 == 0) ? i : i + 1;
}

// The largest integer not greater than v.
inline int64_t Int(double v) { return static_cast<int64_t>(std::floor(v)); }

// Exact rational rounding num/den, ties to even; den > 0.
inline int64_t DivRoundHalfEven(int64_t num, int64_t den) {
    int64_t q = num / den;
    int64_t r = num % den;
    if (r < 0) {
        r += den;
        q -= 1;
    }  // floor division
    int64_t twice = 2 * r;
    if (twice > den || (twice == den && (q % 2 != 0))) q += 1;
    return q;
}

// A number with exactly four decimal places, held as value x 10000.
struct Fixed {
    int64_t raw = 0;

    static constexpr int64_t kScale = 10000;
    static constexpr Fixed FromRaw(int64_t r) {
        Fixed f;
        f.raw = r;
        return f;
    }
    static constexpr Fixed FromInt(int64_t v) { return FromRaw(v * kScale); }
    // A double converted into the type: its exact binary value rounded to 0.0001, ties to even.
    // Only true ties go to even; a product like 0.3545 x 0.1, a hair above 0.03545, rounds up.
    // Defined for |v| < 2^49; the game's values are far smaller.
    static Fixed FromDouble(double v);

    double ToDouble() const { return static_cast<double>(raw) / static_cast<double>(kScale); }
    // Whole pixels: nearest integer, ties to even.
    int64_t Rounded() const { return DivRoundHalfEven(raw, kScale); }

    // Exact products and quotients of two four-decimal numbers, rounded back to four decimals.
    Fixed operator*(Fixed o) const { return FromRaw(DivRoundHalfEven(raw * o.raw, kScale)); }
    Fixed operator/(Fixed o) const {
        int64_t num = raw * kScale, den = o.raw;
        if (den < 0) {
            num = -num;
            den = -den;
        }
        return FromRaw(DivRoundHalfEven(num, den));
    }
    Fixed operator+(Fixed o) const { return FromRaw(raw + o.raw); }
    Fixed operator-(Fixed o) const { return FromRaw(raw - o.raw); }
    Fixed operator-() const { return FromRaw(-raw); }
    auto operator<=>(const Fixed&) const = default;

    // Printed form: decimal with trailing zeros dropped (1.59, 6, -0.0005).
    std::string ToString() const;
    // Parses "1.5", "-0.0005", "6"; rounds extra decimals half to even. False on bad text.
    static bool Parse(const std::string& text, Fixed& out);
};

// Literal for decimal constants, written as text so that no binary fraction creeps in.
Fixed FixedLit(const char* text);
