// Planes and their bombs: spawn, flight, the one bombing pass, the release throttle, bomb drift.
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <string>

#include "play/traffic.hpp"
#include "test_support.hpp"

namespace {

// Builds an active plane at speed 4; Dir 1 moves it left and Dir 2 right, 4 pixels a move, as the
// movement cases show with -27 going to -31 and 398 going to 402.
PlaneRec Flying(int x, int y, int dir, int bombsLeft = 0, int16_t passStarted = kFalse) {
    PlaneRec p;
    p.X = static_cast<int16_t>(x);
    p.Y = static_cast<int16_t>(y);
    p.Active = kTrue;
    p.Dir = static_cast<int16_t>(dir);
    p.Speed = 4;
    p.BombsLeft = static_cast<int16_t>(bombsLeft);
    p.PassStarted = passStarted;
    return p;
}

TEST(PlaneSpawn, EntersAtEitherEdgeInTheSky) {
    TestGame t;
    Game& g = t.g();
    t.sim->seed = 5;
    int spawns = 0, attempts = 0, left = 0;
    while (spawns < 3000) {
        // Each attempt clears record 1 and puts the count back to 3, so the test looks for a spawn
        // in record 1 and expects a count of 4 after it.
        g.PlaneCount = 3;  // odds do not depend on the count below 10
        g.Planes(1) = PlaneRec{};
        t.sim->tick += 448;
        SpawnPlane(g);
        ++attempts;
        const PlaneRec& p = g.Planes(1);
        if (!p.Active) continue;
        ++spawns;
        EXPECT_EQ(g.PlaneCount, 4);
        // Left entries start at -31 flying right (Dir 2), right entries at 385 flying left (Dir
        // 1).
        if (p.X == -31) {
            EXPECT_EQ(p.Dir, 2);
            ++left;
        } else {
            EXPECT_EQ(p.X, 385);
            EXPECT_EQ(p.Dir, 1);
        }
        ASSERT_GE(p.Y, 15);
        ASSERT_LE(p.Y, 49);
        EXPECT_EQ(p.Speed, 4);
        EXPECT_EQ(p.BombsLeft, 0);
        EXPECT_EQ(p.PassStarted, 0);
    }
    // About 20 spawns per 130 attempts, that is 0.154 within 0.015, with the two edges taken about
    // equally often.
    EXPECT_NEAR(spawns / double(attempts), 20.0 / 130.0, 0.015);
    EXPECT_NEAR(left / double(spawns), 0.5, 0.03);

    // Ten flying: nothing is drawn.
    g.PlaneCount = 10;
    // A copy of the random source; an equal state and reseed count after the call show that with
    // ten planes SpawnPlane returns before drawing.
    RandomSource before = g.rng;
    SpawnPlane(g);
    EXPECT_EQ(g.rng.state, before.state);
    EXPECT_EQ(g.rng.reseeds, before.reseeds);
}

TEST(PlaneMove, LeavesOnlyBeyondMinus31And402) {
    struct Case {
        int x, dir, x1;
        bool stays;
    } cases[] = {
        {-27, 1, -31, true}, {-28, 1, -32, false}, {398, 2, 402, true}, {399, 2, 403, false}, {385, 1, 381, true},
    };
    // A plane stays while its X after the move lies in -31..402; beyond that its record is zeroed,
    // BombsLeft included, and PlaneCount drops from 2 to 1.
    for (const Case& c : cases) {
        TestGame t;
        Game& g = t.g();
        g.Planes(2) = Flying(c.x, 20, c.dir, 4, kTrue);
        g.PlaneCount = 2;
        MovePlanes(g);
        EXPECT_EQ(g.Planes(2).Active, c.stays ? kTrue : 0) << "from " << c.x;
        EXPECT_EQ(g.Planes(2).X, c.stays ? c.x1 : 0) << "from " << c.x;
        EXPECT_EQ(g.Planes(2).BombsLeft, c.stays ? 4 : 0);
        EXPECT_EQ(g.PlaneCount, c.stays ? 2 : 1);
    }
}

TEST(PlanePass, StartsOnlyStrictlyOverTheShip) {
    struct Case {
        int planeX;
        bool starts;
    } cases[] = {{100, false}, {101, true}, {152, true}, {153, false}};
    // With ShipX 100 a pass starts only for X 101 to 152, that is ShipX < X <= ShipX + 52.
    for (const Case& c : cases) {
        TestGame t;
        Game& g = t.g();
        g.ShipX = 100;
        g.Planes(1) = Flying(c.planeX, 20, 2);
        ReleaseBombs(g);
        const PlaneRec& p = g.Planes(1);
        EXPECT_EQ(p.PassStarted, c.starts ? kTrue : 0) << "plane at " << c.planeX;
        if (c.starts) {
            // Three to nine bombs, the first of them released at once.
            EXPECT_GE(p.BombsLeft, 2);
            // These are the bounds on what remains after the first drop: 2 = 3 - 1 and 8 = 9 - 1.
            EXPECT_LE(p.BombsLeft, 8);
            EXPECT_EQ(g.BombCount, 1);
            EXPECT_EQ(g.Bombs(1).Active, kTrue);
        } else {
            EXPECT_EQ(g.BombCount, 0);
        }
    }
}

TEST(PlanePass, OnePassOnlyOneBombPerFrame) {
    TestGame t;
    Game& g = t.g();
    g.ShipX = 100;
    g.Planes(1) = Flying(120, 20, 2, 0, kTrue);  // flew over once already
    // PassStarted is set with no bombs left, so although the plane is over the ship, no new pass
    // begins and nothing drops.
    ReleaseBombs(g);
    EXPECT_EQ(g.Bombs(1).Active, 0);

    g.Planes(1) = Flying(300, 20, 2, 3, kTrue);  // in its pass, far from the ship
    for (int frame = 1; frame <= 4; ++frame) {
        ReleaseBombs(g);
        // One bomb per call until the three are gone, so the fourth call leaves the count at 3.
        EXPECT_EQ(g.BombCount, std::min(frame, 3));
    }
    EXPECT_EQ(g.Planes(1).BombsLeft, 0);
}

TEST(PlanePass, BombStartsUnderThePlanesBelly) {
    struct Case {
        int dir;
        int x;
        const char* drift;
    } cases[] = {{1, 170, "-4"}, {2, 154, "4"}};
    for (const Case& c : cases) {
        TestGame t;
        Game& g = t.g();
        // Every record from 1 to 29 except 4 is taken, so the bomb must go to record 4 as the
        // lowest free one.
        for (int b = 1; b <= 29; ++b)
            if (b != 4) g.Bombs(b).Active = kTrue;
        g.Planes(1) = Flying(150, 22, c.dir, 2, kTrue);
        ReleaseBombs(g);
        const BombRec& b = g.Bombs(4);
        EXPECT_EQ(b.Active, kTrue) << "the lowest free record";
        // From a plane at (150, 22) the bomb starts at X 170 when flying left and at 154 when
        // flying right, at Y 22 + 14 = 36, with a drift of 4 in the direction of flight.
        EXPECT_EQ(b.X, c.x);
        EXPECT_EQ(b.Y, 36);
        EXPECT_EQ(b.Drift.ToString(), c.drift);
    }
}

TEST(PlanePass, ThrottleAbove30StartsOverAndStopsThisFramesReleases) {
    struct Case {
        int16_t count;
        int released, countAfter;
    } cases[] = {
        {31, 0, 1},  // nobody releases; the count starts over
        {30, 1, 1},  // the first plane takes it to 31, the second finds it above 30
        {29, 2, 31},
    };
    for (const Case& c : cases) {
        TestGame t;
        Game& g = t.g();
        g.ShipX = 100;
        g.BombCount = c.count;
        g.Planes(1) = Flying(300, 20, 2, 3, kTrue);
        g.Planes(2) = Flying(50, 30, 1, 3, kTrue);
        ReleaseBombs(g);
        int active = 0;
        // Counts live bombs in records 1 to 30 rather than trusting BombCount, which the throttle
        // rewrites.
        for (int b = 1; b <= 30; ++b) active += g.Bombs(b).Active ? 1 : 0;
        EXPECT_EQ(active, c.released) << "from " << c.count;
        EXPECT_EQ(g.BombCount, c.countAfter) << "from " << c.count;
        // Each bomb released takes one from the six that the two planes carried.
        EXPECT_EQ(g.Planes(1).BombsLeft + g.Planes(2).BombsLeft, 6 - c.released);
    }
    // The pass goes on in the next frame.
    TestGame t;
    Game& g = t.g();
    g.BombCount = 31;
    g.Planes(1) = Flying(300, 20, 2, 3, kTrue);
    ReleaseBombs(g);
    ReleaseBombs(g);
    // The frame after a throttle releases again: the count goes from 1 to 2 and the bomb takes
    // record 1.
    EXPECT_EQ(g.Bombs(1).Active, kTrue);
    EXPECT_EQ(g.BombCount, 2);
}

TEST(Bombs, DriftDecaysByATenthAndAddsUpTo33Pixels) {
    // Drift after each step of a whole fall from Y 29, worked out in exact decimals from the double
    // product Drift x 0.1. Step 24 is where a double-rounded tenth would give 0.3191.
    const char* drift[43] = {"3.6",    "3.24",   "2.916",  "2.6244", "2.362",  "2.1258", "1.9132", "1.7219", "1.5497",
                             "1.3947", "1.2552", "1.1297", "1.0167", "0.915",  "0.8235", "0.7411", "0.667",  "0.6003",
                             "0.5403", "0.4863", "0.4377", "0.3939", "0.3545", "0.319",  "0.2871", "0.2584", "0.2326",
                             "0.2093", "0.1884", "0.1696", "0.1526", "0.1373", "0.1236", "0.1112", "0.1001", "0.0901",
                             "0.0811", "0.073",  "0.0657", "0.0591", "0.0532", "0.0479", "0.0431"};
    // Sampled steps with the X change each one must show; the change falls from 4 to 0 by step 20.
    struct Row {
        int step;
        int dx;
    } rows[] = {{1, 4}, {2, 3}, {3, 3}, {4, 3}, {5, 2}, {6, 2}, {10, 1}, {19, 1}, {20, 0}};
    for (int sign : {+1, -1}) {
        SCOPED_TRACE(sign > 0 ? "plane flying right" : "plane flying left");
        TestGame t;
        Game& g = t.g();
        g.BombCount = 1;
        BombRec& b = g.Bombs(1);
        b.Active = kTrue;
        b.X = 200;
        b.Y = 29;
        // Drift starts at 4 in the direction of flight, and each step keeps nine tenths of it: 4 x
        // 0.9 = 3.6, then 3.6 x 0.9 = 3.24.
        b.Drift = Fixed::FromInt(4 * sign);
        size_t next = 0;
        int step = 0, lastX = 200;
        // The loop stops at the freeing step, whose record is already cleared, so the drift and X
        // checks only see live steps.
        while (b.Active) {
            int x0 = b.X;
            BombStep(g, 1);
            ++step;
            if (!b.Active) break;
            // Guards the loop: a live bomb past step 43 fails at once instead of running on.
            ASSERT_LE(step, 43);
            EXPECT_EQ(b.Drift.ToString(), (sign < 0 ? "-" : "") + std::string(drift[step - 1])) << "step " << step;
            if (next < std::size(rows) && rows[next].step == step) {
                EXPECT_EQ(b.X - x0, sign * rows[next].dx) << "step " << step;
                ++next;
            }
            lastX = b.X;
        }
        EXPECT_EQ(next, std::size(rows));
        // Only the last live X is compared, because freeing zeroes X: the result is 200 + 33 or
        // 200 - 33.
        EXPECT_EQ(lastX, 200 + sign * 33);
        // From Y 29 the bomb reaches 117 on its 44th step and is freed there, counted off.
        EXPECT_EQ(step, 44);
        // The fall is two pixels a step, 29 + 44 x 2 = 117, and freeing counts the bomb off to 0.
        EXPECT_EQ(g.BombCount, 0);
        EXPECT_EQ(b.X, 0);
        EXPECT_EQ(b.Drift, Fixed{});
    }
}

}  // namespace
