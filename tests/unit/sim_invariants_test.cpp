// The per-frame invariant checker of tidebreaker-sim: it catches broken state and lets the
// game's own documented quirks through.
#include <gtest/gtest.h>

#include <functional>

#include "play/ship.hpp"
#include "play/traffic.hpp"
#include "render/render.hpp"
#include "runtime/events.hpp"
#include "sim/invariants.hpp"
#include "test_support.hpp"

namespace {

SubRec Afloat(int x, int y) {
    SubRec s;
    s.X = static_cast<int16_t>(x);
    s.Y = static_cast<int16_t>(y);
    s.Active = kTrue;
    s.Dir = 2;
    s.Speed = 1;
    s.Points = 35;
    return s;
}

// A game in play: the ship out, a charge in the water, two submarines and a plane about.
void InPlay(Game& g) {
    for (Control* c : {&g.ui.picDoor, &g.ui.picSplash, &g.ui.Picture1}) c->Visible = kFalse;
    g.ui.Timer4.Enabled = kFalse;
    g.ShipX = 200;
    g.ShipY = 104;
    g.ShipLife = 20;
    g.ShipMaxLife = 20;
    g.Ammo = 6;
    g.SubsSunk = 1;
    g.Charges(1) = ChargeRec{226, 150, kTrue};
    g.ChargeCount = 1;
    g.Subs(1) = Afloat(100, 200);
    g.Subs(2) = Afloat(150, 250);
    g.SubCount = 2;
    g.Planes(1) = PlaneRec{100, 20, kTrue, 2, 4, 0, kFalse};
    g.PlaneCount = 1;
}

// The frame loop's count of frames is how the checker knows a frame ran.
void FrameRan(Game& g) { ++g.loop.frames; }

TEST(SimInvariants, BrokenStateIsReported) {
    struct Case {
        const char* what;
        std::function<void(Game&)> breakIt;
        const char* report;
    } cases[] = {
        {"ammo", [](Game& g) { g.Ammo = 8; }, "Ammo is 8"},
        {"life", [](Game& g) { g.ShipLife = -1; }, "ShipLife is -1"},
        {"charge count", [](Game& g) { g.ChargeCount = 2; }, "ChargeCount is 2 with 1 charges"},
        {"plane count", [](Game& g) { g.PlaneCount = 0; }, "PlaneCount is 0 with 1 planes"},
        {"sub count", [](Game& g) { g.SubCount = 3; }, "SubCount is 3 with 2 submarines afloat"},
        {"charge freed one by one, not cleared",
         [](Game& g) {
             g.Charges(1).Active = 0;
             --g.ChargeCount;
         },
         "Charges(1) is free but not cleared"},
        {"blast past its last picture",
         [](Game& g) {
             g.Blasts(2) = BlastRec{10, 10, kTrue, 12};
         },
         "Blasts(2).Frame is 12"},
        {"boss life",
         [](Game& g) {
             g.BossActive = kTrue;
             g.BossY = 200;
             g.BossMaxLife = 12;
             g.BossLife = 0;
         },
         "BossLife is 0 of 12"},
        {"a popup left standing after its frame",
         [](Game& g) {
             g.Popups(3) = PopupRec{50, 20, 30, 0};
         },
         "Popups(3) is free but not cleared"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TestGame t;
        Game& g = t.g();
        InPlay(g);
        InvariantChecker check;
        check.Start(g);
        FrameRan(g);
        EXPECT_EQ(check.Observe(g), "");
        c.breakIt(g);
        FrameRan(g);
        EXPECT_NE(check.Observe(g).find(c.report), std::string::npos) << check.Observe(g);
    }
}

// Play goes on: a held game waits for the player or for a timer; a game nothing holds runs
// frames; a game ends in a game over or the ending before the next begins.
TEST(SimInvariants, AGameThatCannotGoOnIsReported) {
    using Step = std::function<void(Game&, SimPlatform&)>;
    struct Case {
        const char* what;
        Step act, then;      // `then`, if any, after a first look that finds nothing wrong
        const char* report;  // nullptr: all is well
    } cases[] = {
        {"held after a boss, no card, no timer",
         [](Game& g, SimPlatform&) {
             g.Paused = kTrue;
             g.ui.Label1.Caption = "Mission Complete!";
             g.ui.Label1.Visible = kTrue;
         },
         nullptr,
         "held (Paused -1) with no screen waiting for the player and no timer on to release it: Label1 shows "
         "\"Mission Complete!\""},
        {"held by the player's pause", [](Game& g, SimPlatform&) { MinimizePause(g); }, nullptr, nullptr},
        {"held with the mission change due",
         [](Game& g, SimPlatform&) {
             g.Paused = kTrue;
             SetTimerEnabled(g, g.ui.Timer3, true);
         },
         nullptr, nullptr},
        {"held by the name entry",
         [](Game& g, SimPlatform&) {
             GameOver(g);
             g.Paused = kFalse;
         },
         nullptr, nullptr},
        {"held by a card with nothing to lift it", [](Game& g, SimPlatform&) { g.ui.Picture1.Visible = kTrue; },
         nullptr, "held (Paused 0)"},
        {"not held, no frame for a second", [](Game&, SimPlatform& sim) { sim.tick += 1001; }, nullptr,
         "nothing holds the game, yet no frame has run for 1001 ms"},
        {"not held, frames running",
         [](Game& g, SimPlatform& sim) {
             sim.tick += 1001;
             FrameRan(g);
         },
         nullptr, nullptr},
        {"back on the title with no end, then a new game", [](Game& g, SimPlatform&) { g.ui.picDoor.Visible = kTrue; },
         [](Game& g, SimPlatform&) { g.ui.picDoor.Visible = kFalse; },
         "game 2 began before game 1 ended in a game over or the ending"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TestGame t;
        Game& g = t.g();
        InPlay(g);
        g.ui.picDoor.Visible = kTrue;
        InvariantChecker check;
        check.Start(g);
        g.ui.picDoor.Visible = kFalse;  // a game begins
        ASSERT_EQ(check.Observe(g), "");
        c.act(g, *t.sim);
        std::string verdict = check.Observe(g);
        if (c.then) {
            ASSERT_EQ(verdict, "");
            c.then(g, *t.sim);
            verdict = check.Observe(g);
        }
        if (c.report) EXPECT_NE(verdict.find(c.report), std::string::npos) << verdict;
        else EXPECT_EQ(verdict, "");
    }
}

// A hit on a sinking submarine counts it off a second time; a spawn over record 30 while its
// submarine is afloat counts one more without one more afloat. The checker follows both.
TEST(SimInvariants, SubCountFollowsSecondHitsAndOverwrites) {
    TestGame t;
    Game& g = t.g();
    InPlay(g);
    for (int i = 3; i <= 30; ++i) g.Subs(i) = Afloat(10 * i, 140 + i);
    g.SubCount = 30;
    InvariantChecker check;
    check.Start(g);

    SinkSub(g, 1);
    MoveSubs(g);
    FrameRan(g);
    ASSERT_EQ(check.Observe(g), "");

    SinkSub(g, 1);  // sinking already: SubCount 28 with 29 afloat
    MoveSubs(g);
    FrameRan(g);
    ASSERT_EQ(g.SubCount, 28);
    EXPECT_EQ(check.Observe(g), "");

    // Records 1..29 are busy, so a spawn takes record 30 over its afloat submarine.
    while (g.SubCount == 28) {
        t.sim->tick += 448;
        SpawnSub(g);
    }
    MoveSubs(g);
    FrameRan(g);
    ASSERT_EQ(g.SubCount, 29);
    EXPECT_EQ(check.Observe(g), "");

    // And a count that drifts in any other way is still caught.
    g.SubCount = 28;
    FrameRan(g);
    EXPECT_NE(check.Observe(g).find("SubCount is 28"), std::string::npos);
}

// A new game frees records by Active alone and keeps their fields; the name confirmation sets the
// counters to 0 under a frozen table. Neither is a fault.
TEST(SimInvariants, ResetsKeepWhatTheGameKeeps) {
    TestGame t;
    Game& g = t.g();
    InPlay(g);
    g.Popups(1) = PopupRec{35, 110, 200, 40};
    InvariantChecker check;
    check.Start(g);

    // "Okey!" back to the title: counters 0, the old records still in use.
    g.ui.picDoor.Visible = kTrue;
    g.SubCount = g.PlaneCount = g.ChargeCount = 0;
    EXPECT_EQ(check.Observe(g), "");
    // A frame of the held-over run still counts a plane off as it leaves.
    g.Planes(1) = PlaneRec{};
    g.PlaneCount = -1;
    FrameRan(g);
    EXPECT_EQ(check.Observe(g), "");

    // The play button: Active (Life) cleared, the rest stays.
    g.ui.picDoor.Visible = kFalse;
    for (auto& r : g.Charges.rec) r.Active = 0;
    for (auto& r : g.Subs.rec) r.Active = 0;
    for (auto& r : g.Popups.rec) r.Life = 0;
    g.SubCount = g.PlaneCount = g.ChargeCount = 0;
    EXPECT_EQ(check.Observe(g), "");
    FrameRan(g);
    AdvancePopups(g);
    EXPECT_EQ(check.Observe(g), "");
    EXPECT_NE(g.Subs(1).X, 0);  // the leftovers the checker let through
}

// On a real clock the mission change can come at a yield inside a frame (here the blast of a
// strike): it empties the tables and sets ChargeCount to 0, and the exploding charge is still
// counted off after it. The -1 is the game's own count, followed from there; other drift is not.
TEST(SimInvariants, AMissionChangeInsideAFrameStillCountsOffTheExplodingCharge) {
    TestGame t;
    Game& g = t.g();
    InPlay(g);
    SetTimerEnabled(g, g.ui.Timer3, true);  // a boss fell two seconds ago
    InvariantChecker check;
    check.Start(g);

    // The frame: charge 1 sinks onto a silhouette, and by the blast's yield Timer3 is due.
    Box(g.Pic2, 226, 152, 0, 0, 0);
    t.sim->tick = g.ui.Timer3.Due;
    MoveChargesAndBombs(g);
    AdvanceBlasts(g);
    FrameRan(g);
    ASSERT_EQ(g.ui.lblMission.Caption, "Stage 2");
    ASSERT_EQ(g.ChargeCount, -1);
    EXPECT_EQ(check.Observe(g), "");

    // The count stays one below the charges in the water through the next mission.
    g.Charges(1) = ChargeRec{226, 118, kTrue};
    g.ChargeCount = 0;
    FrameRan(g);
    EXPECT_EQ(check.Observe(g), "");
    g.ChargeCount = 1;
    FrameRan(g);
    EXPECT_NE(check.Observe(g).find("ChargeCount is 1 with 1 charges in the water and a known offset of -1"),
              std::string::npos);
}

}  // namespace
