// The game's flags: -1 for true and 0 for false, nothing else, toggled by complementing every bit.
#pragma once

#include <cstdint>
#include <cstdlib>

class Flag {
public:
    constexpr Flag() = default;
    // From a value the game wrote (kTrue, kFalse, another flag, a literal 0 or -1). Any other
    // value is a program fault and stops the program here, before it can become a third state
    // that the complement would turn into a true that never clears.
    constexpr Flag(int value) : value_(Checked(value)) {}
    // A bool would come in as 1: write `on ? kTrue : kFalse`.
    Flag(bool) = delete;

    // -1 or 0, as the rules compare, count and print it.
    constexpr operator int16_t() const { return value_; }
    // Every bit complemented: true becomes false and false true.
    constexpr Flag operator~() const { return Flag(~value_); }

private:
    static constexpr int16_t Checked(int value) {
        if (value != -1 && value != 0) std::abort();
        return static_cast<int16_t>(value);
    }
    int16_t value_ = 0;
};

// The two values, as plain numbers so they also serve where a flag's value is compared or kept.
inline constexpr int16_t kTrue = -1;
inline constexpr int16_t kFalse = 0;
