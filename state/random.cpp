#include "state/random.hpp"

#include "base/bits.hpp"
#include "platform/platform.hpp"
#include "state/game.hpp"

float NextRandom(Game& g) {
    // xorshift64* stepped, then the top 24 bits make an exact float in [0, 1).
    uint64_t x = g.rng.state;
    x ^= x >> 12;
    x ^= x << 25;
    x ^= x >> 27;
    g.rng.state = x;
    uint64_t out = x * 0x2545F4914F6CDD1DULL;
    return static_cast<float>(out >> 40) * (1.0f / 16777216.0f);
}

void ReseedRandom(Game& g) {
    ++g.rng.reseeds;
    uint64_t s = MixBits(g.platform->SeedEntropy() ^ MixBits(g.rng.reseeds * 0xD1B54A32D192ED03ULL));
    g.rng.state = s ? s : 0x9E3779B97F4A7C15ULL;  // xorshift must never hold 0
}
