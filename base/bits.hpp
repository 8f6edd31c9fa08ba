// Bit mixers: the seeding of the game's random source and the simulation, and the companion's noise.
#pragma once

#include <cstdint>

// splitmix64's finisher: every bit of the input moves every bit of the result, so seeds made of
// clocks and small counters come out far apart.
constexpr uint64_t MixBits(uint64_t x) {
    x += 0x9E3779B97F4A7C15ULL;
    x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ULL;
    x = (x ^ (x >> 27)) * 0x94D049BB133111EBULL;
    return x ^ (x >> 31);
}

// One step of the 32-bit xorshift (13, 17, 5): cheap noise, the same on every run. It must never
// be given 0, which it would keep.
constexpr uint32_t XorShift32(uint32_t x) {
    x ^= x << 13;
    x ^= x >> 17;
    x ^= x << 5;
    return x;
}
