// The game's random source: single-precision values in [0, 1), reseeded from the clock.
#pragma once

#include <cstdint>

struct Game;

struct RandomSource {
    uint64_t state = 0x9E3779B97F4A7C15ULL;
    uint64_t reseeds = 0;  // mixed into every seed so two reseeds in one millisecond differ
};

// A uniform value r with 0 <= r < 1 (a float, as the game's rules draw them).
float NextRandom(Game& g);
// Reseeds from the platform's clock entropy and the running reseed count.
void ReseedRandom(Game& g);
