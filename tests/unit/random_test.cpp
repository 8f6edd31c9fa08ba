/*
 * These tests check that NextRandom stays in [0, 1) and comes near both ends of that range. They
 * also check that two ReseedRandom calls at the same simulated tick give different streams, and
 * that a fixed simulator seed replays the same draws. Each test sets tick and seed on t.sim before
 * it reseeds.
 */
#include <gtest/gtest.h>

#include <vector>

#include "state/random.hpp"
#include "test_support.hpp"

namespace {
// Draw returns the next n values in the order they are drawn.
std::vector<float> Draw(Game& g, int n) {
    std::vector<float> v;
    for (int i = 0; i < n; ++i) v.push_back(NextRandom(g));
    return v;
}
}  // namespace

TEST(Random, ValuesLieInTheHalfOpenUnitInterval) {
    TestGame t;
    ReseedRandom(t.g());
    float lo = 1, hi = 0;
    // After 200000 draws, the minimum under 0.001 and the maximum over 0.999 show that the range
    // is covered near both ends.
    for (int i = 0; i < 200000; ++i) {
        float r = NextRandom(t.g());
        ASSERT_GE(r, 0.0f);
        ASSERT_LT(r, 1.0f);
        lo = std::min(lo, r);
        hi = std::max(hi, r);
    }
    EXPECT_LT(lo, 0.001f);
    EXPECT_GT(hi, 0.999f);
}

TEST(Random, TwoReseedsInTheSameMillisecondGiveDifferentStreams) {
    TestGame t;
    t.sim->tick = 1234;
    ReseedRandom(t.g());
    auto a = Draw(t.g(), 8);
    ReseedRandom(t.g());  // same simulated tick
    auto b = Draw(t.g(), 8);
    EXPECT_NE(a, b);
}

TEST(Random, TheSameSeedReplaysTheSameNumbers) {
    auto run = [](uint64_t seed) {
        TestGame t;
        t.sim->seed = seed;
        std::vector<float> all;
        // Ticks 0 and 58 repeat, so the replay also covers reseeds within the same tick.
        for (int tick : {0, 0, 29, 58, 58}) {
            t.sim->tick = tick;
            ReseedRandom(t.g());
            auto d = Draw(t.g(), 3);
            all.insert(all.end(), d.begin(), d.end());
        }
        return all;
    };
    EXPECT_EQ(run(7), run(7));
    EXPECT_NE(run(7), run(8));
}
