// Submarines: spawn odds and placement, points, movement and removal, sinking.
#include <gtest/gtest.h>

#include "play/traffic.hpp"
#include "test_support.hpp"

namespace {

// Builds an active submarine; Dir 2 moves it right and Dir 1 left by Speed pixels, as the movement
// cases show.
SubRec Afloat(int x, int y, int dir, int speed, int points = 50) {
    SubRec s;
    s.X = static_cast<int16_t>(x);
    s.Y = static_cast<int16_t>(y);
    s.Active = kTrue;
    s.Dir = static_cast<int16_t>(dir);
    s.Speed = static_cast<int16_t>(speed);
    s.Points = static_cast<int16_t>(points);
    return s;
}

TEST(SubSpawn, SpeedsAndSidesFollowTheirShares) {
    TestGame t;
    Game& g = t.g();
    t.sim->seed = 20240611;
    int speeds[4] = {0, 0, 0, 0}, left = 0, spawns = 0, attempts = 0;
    while (spawns < 20000) {
        // Each attempt empties the sea, so the odds stay those of an empty sea and a spawn is
        // looked for in record 1.
        g.SubCount = 0;
        g.Subs(1) = SubRec{};
        t.sim->tick += 448;  // one spawn attempt every 16 frames
        SpawnSub(g);
        ++attempts;
        if (!g.Subs(1).Active) continue;
        ++spawns;
        const SubRec& s = g.Subs(1);
        ASSERT_GE(s.Speed, 1);
        ASSERT_LE(s.Speed, 3);
        // Speed is 1 to 3 and is used directly as the index into speeds.
        ++speeds[s.Speed];
        ASSERT_GE(s.Y, 130);
        ASSERT_LE(s.Y, 329);
        // Left entries start at -38 heading right, right entries at 402 heading left.
        if (s.X == -38) {
            EXPECT_EQ(s.Dir, 2);
            ++left;
        } else {
            EXPECT_EQ(s.X, 402);
            EXPECT_EQ(s.Dir, 1);
        }
        // Points are Y x Speed / 4 rounded half to even: Y 130 at speed 1 gives 32.5, which rounds
        // to 32.
        EXPECT_EQ(s.Points, RoundHalfEven(s.Y * s.Speed / 4.0));
    }
    // Speed shares are about 49, 30 and 21 percent, each within 2 points.
    EXPECT_NEAR(speeds[1] / double(spawns), 0.49, 0.02);
    EXPECT_NEAR(speeds[2] / double(spawns), 0.30, 0.02);
    EXPECT_NEAR(speeds[3] / double(spawns), 0.21, 0.02);
    EXPECT_NEAR(left / double(spawns), 0.5, 0.02);
    // An empty sea: 32 chances in 130.
    EXPECT_NEAR(spawns / double(attempts), 32.0 / 130.0, 0.01);
}

TEST(SubSpawn, RefusedAttemptsDrawNothing) {
    struct Case {
        int16_t subCount, bossActive;
    } cases[] = {{30, kFalse}, {0, kTrue}};
    for (const Case& c : cases) {
        TestGame t;
        Game& g = t.g();
        g.SubCount = c.subCount;
        g.BossActive = c.bossActive;
        // An unchanged random state and reseed count show that both refusals return before any
        // draw.
        RandomSource before = g.rng;
        SpawnSub(g);
        EXPECT_EQ(g.rng.state, before.state);
        EXPECT_EQ(g.rng.reseeds, before.reseeds);
        EXPECT_EQ(g.SubCount, c.subCount);
        EXPECT_EQ(g.Subs(1).Active, 0);
    }
}

TEST(SubSpawn, FullTableOverwritesRecordThirty) {
    TestGame t;
    Game& g = t.g();
    t.sim->seed = 7;
    for (int i = 1; i <= 30; ++i) g.Subs(i) = Afloat(100 + i, 200, 2, 1);
    // Record 30 is marked sinking with no points, so an overwrite shows by Sinking 0 and Points
    // above 0.
    g.Subs(30).Sinking = 5;
    g.Subs(30).Points = 0;
    // SubCount says 5 while all 30 records are taken; a spawn raises it to 6 and must still find a
    // record.
    g.SubCount = 5;
    while (g.SubCount == 5) {
        t.sim->tick += 448;
        SpawnSub(g);
    }
    EXPECT_EQ(g.SubCount, 6);
    EXPECT_EQ(g.Subs(30).Sinking, 0);
    EXPECT_TRUE(g.Subs(30).X == -38 || g.Subs(30).X == 402);
    EXPECT_GT(g.Subs(30).Points, 0);
    // Records 1 to 29 keep their X, so only record 30 was replaced.
    for (int i = 1; i <= 29; ++i) EXPECT_EQ(g.Subs(i).X, 100 + i);
}

TEST(SubPoints, DepthTimesSpeedOverFourTiesToEven) {
    struct Case {
        // Expected points for speeds 1 to 3: for Y 130 at speed 3, 97.5 rounds to the even 98, and
        // for Y 131 at speed 1, 32.75 rounds to 33.
        int y, points[3];
    } cases[] = {
        {130, {32, 65, 98}}, {131, {33, 66, 98}}, {134, {34, 67, 100}}, {200, {50, 100, 150}}, {329, {82, 164, 247}},
    };
    // Walk spawns until each (Y, Speed) of the table has been seen.
    TestGame t;
    Game& g = t.g();
    t.sim->seed = 99;
    int seen = 0;
    bool found[5][3] = {};
    // One tick per attempt, up to two million attempts, until all 15 pairs of Y and Speed have
    // been met.
    for (int n = 0; n < 2000000 && seen < 15; ++n) {
        g.SubCount = 0;
        g.Subs(1) = SubRec{};
        t.sim->tick += 1;
        SpawnSub(g);
        const SubRec& s = g.Subs(1);
        if (!s.Active) continue;
        for (int k = 0; k < 5; ++k)
            if (s.Y == cases[k].y && !found[k][s.Speed - 1]) {
                found[k][s.Speed - 1] = true;
                ++seen;
                EXPECT_EQ(s.Points, cases[k].points[s.Speed - 1]) << "Y " << s.Y << " speed " << s.Speed;
            }
    }
    EXPECT_EQ(seen, 15);
}

TEST(SubMove, LeavesOnlyBeyondMinus38And402) {
    struct Case {
        int x, dir, speed, x1;
        bool stays;
    } cases[] = {
        {-37, 1, 1, -38, true},  {-38, 1, 1, -39, false}, {401, 2, 1, 402, true},
        {402, 2, 1, 403, false}, {-38, 2, 3, -35, true},  {400, 2, 3, 403, false},
    };
    for (const Case& c : cases) {
        TestGame t;
        Game& g = t.g();
        // The sub stays while its X after the move lies in -38..402; one that leaves is zeroed and
        // the count drops from 3 to 2.
        g.Subs(4) = Afloat(c.x, 150, c.dir, c.speed);
        g.SubCount = 3;
        MoveSubs(g);
        if (c.stays) {
            EXPECT_EQ(g.Subs(4).X, c.x1) << "from " << c.x;
            EXPECT_EQ(g.SubCount, 3);
        } else {
            EXPECT_EQ(g.Subs(4).Active, 0) << "from " << c.x;
            EXPECT_EQ(g.Subs(4).X, 0);
            EXPECT_EQ(g.Subs(4).Dir, 0);
            EXPECT_EQ(g.SubCount, 2);
        }
    }
}

TEST(SubSink, HitPaysShowsPopupAndSinksForEightCompositions) {
    TestGame t;
    Game& g = t.g();
    g.Subs(2) = Afloat(120, 200, 2, 2, 100);
    g.SubCount = 1;
    g.SubsSunk = 1;
    g.Score = 40;
    // Sinking pays the 100 points into the score, 40 + 100 = 140, and shows them at X 120 + 10 =
    // 130, at the sub's Y.
    SinkSub(g, 2);
    EXPECT_EQ(g.Score, 140);
    EXPECT_EQ(g.Popups(1).Value, 100);
    EXPECT_EQ(g.Popups(1).X, 130);
    EXPECT_EQ(g.Popups(1).Y, 200);
    EXPECT_EQ(g.SubsSunk, 2);
    EXPECT_EQ(g.SubCount, 0);
    EXPECT_EQ(g.SubJustSunk, kTrue);
    const SubRec& s = g.Subs(2);
    EXPECT_EQ(s.Points, 0);
    EXPECT_EQ(s.Speed, 0);
    EXPECT_EQ(s.Sinking, 1);

    // Eight steps composed 3..24 px below, in place; the ninth frees the record.
    for (int k = 1; k <= 8; ++k) {
        MoveSubs(g);
        EXPECT_EQ(s.Active, kTrue);
        EXPECT_EQ(s.Y, 200 + 3 * k);
        EXPECT_EQ(s.X, 120);
        EXPECT_EQ(s.Sinking, k + 1);
    }
    // The ninth move frees the record but leaves SubCount at 0, since SinkSub already counted the
    // sub off.
    MoveSubs(g);
    EXPECT_EQ(s.Active, 0);
    EXPECT_EQ(s.Y, 0);
    EXPECT_EQ(s.Sinking, 0);
    EXPECT_EQ(g.SubCount, 0);
}

TEST(SubSink, SecondHitOnASinkingSubAndHitOnAFreeRecord) {
    TestGame t;
    Game& g = t.g();
    g.Subs(1) = Afloat(0, 300, 1, 1, 75);
    g.SubCount = 1;
    g.SubsSunk = 1;
    SinkSub(g, 1);
    MoveSubs(g);
    MoveSubs(g);
    // A second hit two moves into the sinking pays nothing, as Points is 0, but it adds a popup of
    // value 0, sets Sinking back to 1 and counts the sub off again.
    SinkSub(g, 1);
    EXPECT_EQ(g.Score, 75);
    EXPECT_EQ(g.Popups(2).Value, 0);
    EXPECT_EQ(g.Popups(2).Life, 100);
    EXPECT_EQ(g.Subs(1).Sinking, 1);
    EXPECT_EQ(g.SubsSunk, 3);
    // The count started at 1 and was lowered by both hits, reaching -1.
    EXPECT_EQ(g.SubCount, -1);

    // A hit on record 9, which is not in use, changes neither the sunk count nor the popups.
    SinkSub(g, 9);
    EXPECT_EQ(g.SubsSunk, 3);
    EXPECT_EQ(g.Popups(3).Life, 0);
}

}  // namespace
