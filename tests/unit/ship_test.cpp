// The ship's keyboard step, its inertia and edges, and the depth-charge release.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "play/ship.hpp"
#include "test_support.hpp"

namespace {

// Each test starts the ship standing still at x 100, y 104; the TestGame's simulated platform
// supplies the keys and the clock that DoKeys reads.
struct Ship : ::testing::Test {
    TestGame t;
    Game& g = t.g();
    void SetUp() override {
        g.ShipX = 100;
        g.ShipY = 104;
        g.ShipSpeed = Fixed{};
    }
    // One keyboard step with the given keys down for the whole frame.
    void Step(bool left, bool right) {
        // The held flags stand for keys down through the whole frame, so each call to DoKeys sees
        // one steady state of the arrows.
        t.sim->held[static_cast<int>(PollKey::Left)] = left;
        t.sim->held[static_cast<int>(PollKey::Right)] = right;
        DoKeys(g);
    }
};

TEST_F(Ship, HeldArrowBuildsSpeedOverTwentyFourFrames) {
    // Each held frame multiplies the speed by 1.06 from a start of 1.59, capped at 6: 1.59 × 1.06
    // = 1.6854, and 5.7293 × 1.06 ≈ 6.07 gives 6.
    const char* speeds[24] = {"1.59",   "1.6854", "1.7865", "1.8937", "2.0073", "2.1277", "2.2554", "2.3907",
                              "2.5341", "2.6861", "2.8473", "3.0181", "3.1992", "3.3912", "3.5947", "3.8104",
                              "4.039",  "4.2813", "4.5382", "4.8105", "5.0991", "5.405",  "5.7293", "6"};
    // The pixels moved are the speed rounded: 2.5341 moves 3, 3.5947 moves 4, and 5.405 still
    // moves 5.
    const int moves[24] = {2, 2, 2, 2, 2, 2, 2, 2, 3, 3, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 6, 6};
    for (int dir : {+1, -1}) {
        SCOPED_TRACE(dir > 0 ? "right" : "left");
        g.ShipX = 173;
        g.ShipSpeed = Fixed{};
        for (int f = 0; f < 24; ++f) {
            int before = g.ShipX;
            Step(dir<0, dir> 0);
            EXPECT_EQ(g.ShipSpeed.ToString(), (dir < 0 ? "-" : "") + std::string(speeds[f])) << "frame " << f + 1;
            EXPECT_EQ(g.ShipX - before, dir * moves[f]) << "frame " << f + 1;
            // ShipDir is 1 after a left step and 2 after a right one.
            EXPECT_EQ(g.ShipDir, dir < 0 ? 1 : 2);
        }
    }
}

// With no key down the speed is divided by 1.1 each frame (6 / 1.1 = 5.4545). The 26 rounded moves
// add up to 57, taking x from 100 to 157.
TEST_F(Ship, CoastFromSixCoversFiftySevenPixelsThenStandsAndSettles) {
    const int moves[26] = {5, 5, 5, 4, 4, 3, 3, 3, 3, 2, 2, 2, 2, 2, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1};
    g.ShipSpeed = FixedLit("6");
    const char* first[5] = {"5.4545", "4.9586", "4.5078", "4.098", "3.7255"};
    for (int f = 0; f < 26; ++f) {
        int before = g.ShipX;
        Step(false, false);
        if (f < 5) { EXPECT_EQ(g.ShipSpeed.ToString(), first[f]); }
        EXPECT_EQ(g.ShipX - before, moves[f]) << "frame " << f + 1;
    }
    EXPECT_EQ(g.ShipX, 157);
    // By now the speed is below 0.5, so it rounds to no move at all while it keeps shrinking.
    Step(false, false);
    EXPECT_EQ(g.ShipSpeed.ToString(), "0.4576");
    EXPECT_EQ(g.ShipX, 157);
    for (int f = 0; f < 200; ++f) Step(false, false);
    // The speed never reaches zero; it settles at 0.0005 in either direction and stays there.
    EXPECT_EQ(g.ShipSpeed.ToString(), "0.0005");
    EXPECT_EQ(g.ShipX, 157);

    g.ShipSpeed = FixedLit("-6");
    for (int f = 0; f < 200; ++f) Step(false, false);
    EXPECT_EQ(g.ShipSpeed.ToString(), "-0.0005");
}

TEST_F(Ship, ArrowRestartsSpeedWithoutBraking) {
    struct Case {
        const char* start;
        bool left;
        const char* after;
    } cases[] = {
        {"0.9", false, "1.59"}, {"1", false, "1.59"},         {"1.0001", false, "1.0601"}, {"-4", false, "1.59"},
        {"-1", true, "-1.59"},  {"-1.0001", true, "-1.0601"}, {"4", true, "-1.59"},
    };
    for (const Case& c : cases) {
        g.ShipSpeed = FixedLit(c.start);
        Step(c.left, !c.left);
        EXPECT_EQ(g.ShipSpeed.ToString(), c.after) << "from " << c.start;
    }
}

// With both arrows down, left wins: the speed becomes -1.59 and x goes from 100 to 98.
TEST_F(Ship, LeftAndRightTogetherActAsLeft) {
    g.ShipDir = 2;
    Step(true, true);
    EXPECT_EQ(g.ShipSpeed.ToString(), "-1.59");
    EXPECT_EQ(g.ShipDir, 1);
    EXPECT_EQ(g.ShipX, 98);
}

// The ship's x is held within 0 to 347, and the speed it had is kept even while it stands against
// an edge.
TEST_F(Ship, EdgesHoldTheShipButKeepItsSpeed) {
    struct Case {
        int x;
        const char* speed;
        bool left;
        int x1;
    } cases[] = {
        {345, "6", false, 347},
        {347, "6", false, 347},
        {2, "-6", true, 0},
        {0, "-6", true, 0},
    };
    for (const Case& c : cases) {
        g.ShipX = static_cast<int16_t>(c.x);
        g.ShipSpeed = FixedLit(c.speed);
        Step(c.left, !c.left);
        EXPECT_EQ(g.ShipX, c.x1) << "from " << c.x;
        EXPECT_EQ(g.ShipSpeed.ToString(), c.speed) << "from " << c.x;
    }
}

TEST_F(Ship, HalfPixelTieGoesToTheEvenPosition) {
    // 2.75 / 1.1 is exactly 2.5 when the keys are up.
    struct Case {
        int x, x1;
    } cases[] = {{100, 102}, {101, 104}, {0, 2}};
    for (const Case& c : cases) {
        g.ShipX = static_cast<int16_t>(c.x);
        g.ShipSpeed = FixedLit("2.75");
        Step(false, false);
        EXPECT_EQ(g.ShipSpeed.ToString(), "2.5");
        EXPECT_EQ(g.ShipX, c.x1) << "from " << c.x;
    }
}

// A set SkipKeys is used up by one whole step, with neither the speed nor x changed; the next step
// is a normal restart.
TEST_F(Ship, SkipKeysSkipsOneWholeStep) {
    g.SkipKeys = kTrue;
    g.ShipSpeed = FixedLit("3");
    Step(true, false);
    EXPECT_EQ(g.SkipKeys, 0);
    EXPECT_EQ(g.ShipSpeed.ToString(), "3");
    EXPECT_EQ(g.ShipX, 100);
    Step(true, false);
    EXPECT_EQ(g.ShipSpeed.ToString(), "-1.59");
}

// Every Release test has 7 charges and a clock at 10000 ms, so the first drop is never too soon.
struct Release : Ship {
    void SetUp() override {
        Ship::SetUp();
        g.Ammo = 7;
        t.sim->tick = 10000;
    }
};

// Each case uses a fresh game, so the drop always lands in record 1. The charge's x is ship x +
// 26.5 rounded half to even (226.5 gives 226, 227.5 gives 228), and its y is ship y + 14.
TEST_F(Release, ChargeStartsBelowTheShipsMiddle) {
    struct Case {
        int shipX, x;
    } cases[] = {{200, 226}, {201, 228}, {0, 26}, {347, 374}};
    for (const Case& c : cases) {
        TestGame fresh;
        Game& h = fresh.g();
        h.Ammo = 7;
        h.ShipX = static_cast<int16_t>(c.shipX);
        h.ShipY = 104;
        fresh.sim->tick = 5000;
        DropCharge(h);
        EXPECT_EQ(h.Charges(1).Active, kTrue);
        EXPECT_EQ(h.Charges(1).X, c.x) << "ship at " << c.shipX;
        EXPECT_EQ(h.Charges(1).Y, 118);
        EXPECT_EQ(h.Ammo, 6);
        EXPECT_EQ(h.ChargeCount, 1);
        EXPECT_EQ(h.LastDropTime, Fixed::FromInt(5000));
    }
}

// Drops must be at least 300 ms apart. A drop is refused when the count is 30 or no record is
// free, and a refused drop leaves LastDropTime at 10300, the last accepted drop.
TEST_F(Release, RefusedWhenTooSoonFullOrEmpty) {
    DropCharge(g);
    ASSERT_EQ(g.ChargeCount, 1);
    t.sim->tick += 299;
    DropCharge(g);
    EXPECT_EQ(g.ChargeCount, 1) << "299 ms after the last release";
    t.sim->tick += 1;
    DropCharge(g);
    EXPECT_EQ(g.ChargeCount, 2) << "300 ms after the last release";
    EXPECT_EQ(g.Charges(2).Active, kTrue);

    t.sim->tick += 1000;
    g.ChargeCount = 30;
    DropCharge(g);
    EXPECT_EQ(g.Ammo, 5) << "30 charges in the water";

    g.ChargeCount = 0;
    for (int i = 1; i <= 30; ++i) g.Charges(i).Active = kTrue;
    DropCharge(g);
    EXPECT_EQ(g.Ammo, 5) << "no free record";
    EXPECT_EQ(g.LastDropTime, Fixed::FromInt(10300)) << "a refused release keeps the last tick";

    g.Charges(7) = ChargeRec{};
    DropCharge(g);
    EXPECT_EQ(g.Charges(7).Active, kTrue) << "the lowest free record";
}

// With 29 ms frames, 10 frames make only 290 ms and 11 make 319 ms. So the 7 charges go out 319 ms
// apart, however often Space repeats.
TEST_F(Release, HeldSpaceReleasesAtMostOnePer300MsWhateverTheKeyRepeats) {
    // A frame every 29 ms; the key is held and also tapped between polls, as auto-repeat would.
    std::vector<int64_t> releases;
    t.sim->Press(PollKey::Space);
    for (int frame = 0; frame < 200; ++frame) {
        t.sim->Tap(PollKey::Space);
        int16_t before = g.Ammo;
        Step(false, false);
        if (g.Ammo < before) releases.push_back(t.sim->tick);
        t.sim->tick += 29;
    }
    ASSERT_EQ(releases.size(), 7u);
    EXPECT_EQ(releases[0], 10000);
    for (size_t i = 1; i < releases.size(); ++i) {
        EXPECT_GE(releases[i] - releases[i - 1], 300);
        // The first frame past 300 ms: 11 frames of 29 ms.
        EXPECT_EQ(releases[i] - releases[i - 1], 319);
    }
    EXPECT_EQ(g.Ammo, 0);
    EXPECT_EQ(g.ChargeCount, 7);
}

// With no ammo DoKeys never polls Space, so the simulated latch keeps the tap.
TEST_F(Release, SpaceIsNotReadWithoutCharges) {
    g.Ammo = 0;
    t.sim->Tap(PollKey::Space);
    Step(false, false);
    EXPECT_EQ(g.ChargeCount, 0);
    // The tap is still pending: nothing polled the key.
    EXPECT_TRUE(t.sim->latched[static_cast<int>(PollKey::Space)]);
}

// Esc (27) and Enter (13) each toggle the pause and show or hide Label1 with it; other keys such
// as 'a' change neither.
TEST(Pause, EscAndEnterToggleOtherKeysDoNot) {
    TestGame t;
    Game& g = t.g();
    struct Case {
        int key;
        int16_t paused;
        int16_t shown;
    } steps[] = {
        {27, kTrue, kTrue}, {'a', kTrue, kTrue}, {27, kFalse, kFalse}, {13, kTrue, kTrue}, {13, kFalse, kFalse},
    };
    for (const Case& c : steps) {
        Form_KeyPress(g, c.key);
        EXPECT_EQ(g.Paused, c.paused) << "key " << c.key;
        EXPECT_EQ(g.ui.Label1.Visible, c.shown) << "key " << c.key;
    }
    EXPECT_EQ(g.ui.Label1.Caption, "PAUSE");

    // Minimizing while paused keeps the pause and shows the word.
    Form_KeyPress(g, 27);
    // Minimizing does not toggle the pause: a game already paused stays paused.
    MinimizePause(g);
    EXPECT_EQ(g.Paused, kTrue);
    EXPECT_EQ(g.ui.Label1.Visible, kTrue);
}

}  // namespace
