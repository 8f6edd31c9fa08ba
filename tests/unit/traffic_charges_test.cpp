// Depth charges: sinking, the four-corner probe of the collision map, and whom a strike hits.
#include <gtest/gtest.h>

#include <string>

#include "play/traffic.hpp"
#include "test_support.hpp"

namespace {

constexpr uint32_t kBlack = 0;

struct Charges : ::testing::Test {
    TestGame t;
    Game& g = t.g();
    // A charge in record i at (x, y) after this frame's move, as the strike test sees it.
    void Put(int i, int x, int y) {
        g.Charges(i) = ChargeRec{static_cast<int16_t>(x), static_cast<int16_t>(y), kTrue};
        ++g.ChargeCount;
    }
    void Sub(int i, int x, int y, int points = 60) {
        SubRec& s = g.Subs(i);
        s = SubRec{};
        s.X = static_cast<int16_t>(x);
        s.Y = static_cast<int16_t>(y);
        s.Active = kTrue;
        s.Dir = 2;
        s.Speed = 1;
        s.Points = static_cast<int16_t>(points);
        ++g.SubCount;
    }
};

TEST_F(Charges, UnhinderedChargeFromTheShipIsFreedAfter121Steps) {
    Put(3, 226, 118);
    for (int step = 1; step <= 120; ++step) MoveChargesAndBombs(g);
    EXPECT_EQ(g.Charges(3).Active, kTrue);
    EXPECT_EQ(g.Charges(3).Y, 358);
    EXPECT_EQ(g.ChargeCount, 1);
    MoveChargesAndBombs(g);
    EXPECT_EQ(g.Charges(3).Active, 0);
    EXPECT_EQ(g.Charges(3).X, 0);
    EXPECT_EQ(g.Charges(3).Y, 0);
    EXPECT_EQ(g.ChargeCount, 0);
    EXPECT_TRUE(t.sim->effects.empty());
}

TEST_F(Charges, FirstSolidCornerNamesThePointForTheBoxes) {
    // Charge at (100, 200): corners (100,200), (106,200), (106,206), (100,206). Each case paints
    // single map pixels black and places one submarine whose box holds only some corners.
    struct Case {
        const char* name;
        int painted[4];  // corner numbers painted black, 0 = none
        int subX, subY;  // box X..X+36, Y..Y+10
        bool sunk;
    } cases[] = {
        {"corner 1 on a box holding it", {1}, 64, 190, true},    // box 64..100 x 190..200
        {"corner 2 used when 1 is empty", {2}, 106, 195, true},  // box 106..142: holds x 106 only
        {"corner 2 before 3", {2, 3}, 70, 201, false},           // box holds (106,206), not (106,200)
        {"corner 3 when 1 and 2 are empty", {3}, 70, 201, true},
        {"corner 4 last", {4}, 100, 206, true},             // box holds (100,206) only
        {"corner 1 wins over 4", {1, 4}, 100, 206, false},  // box misses (100,200)
        {"a silhouette with no box", {1}, 300, 300, false},
    };
    const int cx[4] = {100, 106, 106, 100}, cy[4] = {200, 200, 206, 206};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestGame fresh;
        Game& h = fresh.g();
        h.Charges(1) = ChargeRec{100, 200, kTrue};
        h.ChargeCount = 1;
        SubRec& s = h.Subs(1);
        s.X = static_cast<int16_t>(c.subX);
        s.Y = static_cast<int16_t>(c.subY);
        s.Active = kTrue;
        s.Dir = 2;
        s.Speed = 1;
        s.Points = 60;
        h.SubCount = 1;
        for (int k : c.painted)
            if (k) Box(h.Pic2, cx[k - 1], cy[k - 1], 0, 0, kBlack);
        ChargeStrikeTest(h, 1);
        EXPECT_EQ(h.Subs(1).Sinking, c.sunk ? 1 : 0);
        EXPECT_EQ(h.Score, c.sunk ? 60 : 0);
        // Whatever it hit, the charge exploded over its own position.
        EXPECT_EQ(h.Charges(1).Active, 0);
        EXPECT_EQ(h.ChargeCount, 0);
        EXPECT_EQ(h.Blasts(1).Active, kTrue);
        EXPECT_EQ(h.Blasts(1).X, 70);
        EXPECT_EQ(h.Blasts(1).Y, 175);
        EXPECT_EQ(fresh.sim->effects, std::vector<std::string>{"explo"});
    }
}

TEST_F(Charges, WhiteAndOutsideReadingsAreEmpty) {
    // At y 354 the lower corners lie on row 360, past the map: they read -1 and never strike.
    Put(1, 200, 352);
    MoveChargesAndBombs(g);
    EXPECT_EQ(g.Charges(1).Active, kTrue);
    EXPECT_EQ(g.Charges(1).Y, 354);
    EXPECT_EQ(g.ChargeCount, 1);
    for (int step = 0; step < 3; ++step) MoveChargesAndBombs(g);  // 356, 358, 360
    EXPECT_EQ(g.Charges(1).Active, 0);
    EXPECT_EQ(g.ChargeCount, 0);
    EXPECT_TRUE(t.sim->effects.empty()) << "freed at the bottom, not exploded";
}

TEST_F(Charges, OneChargeSinksEveryOverlappingSubAndCountsOffOnce) {
    // A silhouette under all four corners; two submarines whose boxes both hold corner 1.
    Sub(1, 90, 195, 60);
    Sub(2, 95, 198, 70);
    Sub(3, 200, 198, 80);
    Box(g.Pic2, 95, 195, 20, 20, kBlack);
    Put(5, 100, 198);  // moves to (100, 200)
    Put(6, 300, 118);  // another charge in clear water
    MoveChargesAndBombs(g);
    EXPECT_EQ(g.Subs(1).Sinking, 1);
    EXPECT_EQ(g.Subs(2).Sinking, 1);
    EXPECT_EQ(g.Subs(3).Sinking, 0);
    EXPECT_EQ(g.Score, 130);
    EXPECT_EQ(g.SubCount, 1);
    EXPECT_EQ(g.ChargeCount, 1);
    EXPECT_EQ(g.Charges(6).Y, 120);
    EXPECT_EQ(g.Popups(1).Value, 60);
    EXPECT_EQ(g.Popups(2).Value, 70);
    EXPECT_EQ(t.sim->effects, std::vector<std::string>{"explo"});
}

TEST_F(Charges, BossInsideItsBoxTakesOneHit) {
    struct Case {
        int bossX, bossY;
        int16_t active;
        int lifeAfter;
    } cases[] = {
        {50, 180, kTrue, 4},   // box 50..120 x 180..214 holds (100, 200)
        {100, 200, kTrue, 4},  // inclusive top-left
        {30, 166, kTrue, 4},   // inclusive bottom-right: 30 + 70, 166 + 34
        {101, 200, kTrue, 5},  // just right of the point
        {50, 180, kFalse, 5},  // no boss present
    };
    for (const Case& c : cases) {
        TestGame fresh;
        Game& h = fresh.g();
        h.BossActive = c.active;
        h.BossX = static_cast<int16_t>(c.bossX);
        h.BossY = static_cast<int16_t>(c.bossY);
        h.BossLife = 5;
        h.Charges(1) = ChargeRec{100, 200, kTrue};
        h.ChargeCount = 1;
        Box(h.Pic2, 90, 190, 30, 30, kBlack);
        ChargeStrikeTest(h, 1);
        EXPECT_EQ(h.BossLife, c.lifeAfter) << "boss at " << c.bossX << "," << c.bossY;
        EXPECT_EQ(h.ChargeCount, 0);
    }
}

}  // namespace
