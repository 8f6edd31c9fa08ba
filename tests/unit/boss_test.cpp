// The boss: arrival thresholds and strength, movement, targets, strikes, volleys and shots.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include "missions/missions.hpp"
#include "play/boss.hpp"
#include "test_support.hpp"

namespace {

// A game whose data folder has a sound folder, so the keyword file can be read back.
struct BossGame : TestGame {
    // The data folder the game was made with, kept so Keyword can find sound/setup.txt under it.
    std::filesystem::path dir;
    explicit BossGame(const std::filesystem::path& d) : TestGame(d.string()), dir(d) {}
    // Reads the keyword file whole and in binary, so the quotes and the "\r\n" ending are compared
    // byte for byte; if no keyword was ever written the file is missing and the result is an empty
    // string, which the game-over test expects for a ship that survives.
    std::string Keyword() const {
        std::ifstream in(dir / "sound" / "setup.txt", std::ios::binary);
        std::string s((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        return s;
    }
};

// Every test gets a fresh folder with a sound folder in it, since without one the game writes no
// keyword file at all.
class Boss : public ::testing::Test {
protected:
    std::filesystem::path dir;
    void SetUp() override {
        // mkdtemp replaces the trailing XXXXXX in place, so the name must be a writable array; a
        // failed call stops the test in SetUp before dir is used.
        char tmpl[] = "/tmp/tidebreaker-boss-XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        dir = tmpl;
        std::filesystem::create_directory(dir / "sound");
    }
    void TearDown() override { std::filesystem::remove_all(dir); }

    // A game in the given stage with the ship at play position.
    std::unique_ptr<BossGame> InStage(int stage) {
        auto t = std::make_unique<BossGame>(dir);
        Game& g = t->g();
        // The stage is given only through the mission label's caption: "Final Stage" for stage 6,
        // "Stage 1" to "Stage 5" otherwise.
        g.ui.lblMission.Caption = stage == 6 ? "Final Stage" : "Stage " + std::to_string(stage);
        // With the ship at (200, 104) its box spans x 200..253 and y 104..118, the box the shot
        // tests aim at.
        g.ShipX = 200;
        g.ShipY = 104;
        g.ShipLife = 20;
        g.ShipMaxLife = 20;
        // One sinking is below every stage's arrival threshold, the lowest being 11, so no boss
        // arrives until a test asks for one.
        g.SubsSunk = 1;
        return t;
    }
};

// Counts every slot whose Active flag is set, wherever it sits in the record array.
int ActiveShots(Game& g) {
    return static_cast<int>(std::count_if(g.BossShots.rec.begin(), g.BossShots.rec.end(),
                                          [](const BossShotRec& s) { return s.Active != 0; }));
}

int Count(const std::vector<std::string>& v, const std::string& name) {
    return static_cast<int>(std::count(v.begin(), v.end(), name));
}

// arrivesAt is the SubsSunk count that brings the boss, life its hit points.
struct StageCase {
    int stage;
    int16_t arrivesAt;
    int16_t life;
};
// Thresholds grow by 3, 5, 7, 9 and 11 from stage to stage, and the boss's life by three per
// stage, from 12 in stage 1 to 27 in the final stage.
const StageCase kStages[] = {{1, 11, 12}, {2, 14, 15}, {3, 19, 18}, {4, 26, 21}, {5, 35, 24}, {6, 46, 27}};

}  // namespace

TEST_F(Boss, ArrivesOnTheFrameAfterTheSinkingThatReachesTheStageThreshold) {
    for (const StageCase& c : kStages) {
        SCOPED_TRACE("stage " + std::to_string(c.stage));
        auto t = InStage(c.stage);
        Game& g = t->g();
        g.ShipX = 123;
        g.SubJustSunk = kTrue;
        // One short of the threshold, e.g. 10 sinkings in stage 1: the flag must survive so the
        // next sinking can still bring the boss.
        g.SubsSunk = static_cast<int16_t>(c.arrivesAt - 1);
        CheckBossArrival(g);
        EXPECT_EQ(g.BossActive, kFalse);
        EXPECT_EQ(g.SubJustSunk, kTrue);

        g.SubsSunk = c.arrivesAt;
        CheckBossArrival(g);
        ASSERT_EQ(g.BossActive, kTrue);
        EXPECT_EQ(g.SubJustSunk, kFalse);
        EXPECT_EQ(g.BossLife, c.life);
        EXPECT_EQ(g.BossMaxLife, c.life);
        EXPECT_TRUE(g.BossX == -70 || g.BossX == 400) << g.BossX;
        EXPECT_GE(g.BossY, 130);
        EXPECT_LE(g.BossY, 329);
        EXPECT_EQ(g.BossTargetX, 123);
        EXPECT_EQ(t->sim->effects.back(), "boss");
        EXPECT_EQ(t->Keyword(), "\"mission6\"\r\n");  // the boss tune in every mission
    }
}

TEST_F(Boss, NoArrivalWithoutAFreshSinkingOrWhileABossIsPresent) {
    struct Case {
        int16_t subJustSunk, bossActive;
    } cases[] = {{kFalse, kFalse}, {kTrue, kTrue}, {kFalse, kTrue}};
    for (const Case& c : cases) {
        auto t = InStage(1);
        Game& g = t->g();
        g.SubsSunk = 22;
        g.SubJustSunk = c.subJustSunk;
        g.BossActive = c.bossActive;
        // A life of 5 that is still 5 afterwards shows no new boss was started.
        g.BossLife = 5;
        CheckBossArrival(g);
        EXPECT_EQ(g.BossLife, 5);
        EXPECT_EQ(g.SubJustSunk, c.subJustSunk);
        EXPECT_TRUE(t->sim->effects.empty());
    }
}

TEST_F(Boss, EntersFromEitherEdgeAtADepthBetween130And329) {
    auto t = InStage(1);
    Game& g = t->g();
    std::set<int> sides;
    int lowY = 1000, highY = -1000;
    // 400 starts make it all but certain both edges turn up; the depth range is checked for the
    // start depth and the first target alike.
    for (int i = 0; i < 400; ++i) {
        StartBoss(g);
        sides.insert(g.BossX);
        for (int y : {g.BossY, g.BossTargetY}) {
            lowY = std::min(lowY, y);
            highY = std::max(highY, y);
        }
    }
    EXPECT_EQ(sides, (std::set<int>{-70, 400}));
    EXPECT_GE(lowY, 130);
    EXPECT_LE(highY, 329);
}

TEST_F(Boss, NeedsExactlyItsHitPointsInStrikes) {
    for (const StageCase& c : kStages) {
        SCOPED_TRACE("stage " + std::to_string(c.stage));
        auto t = InStage(c.stage);
        Game& g = t->g();
        g.SubJustSunk = kTrue;
        g.SubsSunk = c.arrivesAt;
        CheckBossArrival(g);
        g.BossX = 100;
        g.BossY = 200;
        g.Score = 500;
        // These three are set to values the kill must change, so each assertion below shows the
        // kill did it.
        g.ui.Picture4.Visible = kTrue;
        g.ui.sBoss.Width = 300;
        g.ui.Label1.Visible = kFalse;
        // life - 1 strikes leave it at one hit point, with no score and Timer3 still off.
        for (int i = 1; i < c.life; ++i) BossHit(g);
        EXPECT_EQ(g.BossActive, kTrue);
        EXPECT_EQ(g.BossLife, 1);
        EXPECT_EQ(g.Score, 500);
        EXPECT_EQ(g.ui.Timer3.Enabled, kFalse);

        BossHit(g);
        EXPECT_EQ(g.BossActive, kFalse);
        // The kill scores 1000 on top of the 500 set above.
        EXPECT_EQ(g.Score, 1500);
        EXPECT_EQ(g.BossX, 0);
        EXPECT_EQ(g.BossY, 0);
        EXPECT_EQ(g.BossTargetX, 0);
        EXPECT_EQ(g.BossTargetY, 0);
        EXPECT_EQ(g.BossMaxLife, c.life);
        EXPECT_EQ(g.ui.Timer3.Enabled, kTrue);
        EXPECT_EQ(g.ui.Label1.Visible, kTrue);
        EXPECT_EQ(g.ui.Label1.Caption, "Mission Complete!");
        EXPECT_EQ(g.ui.Picture4.Visible, kFalse);
        EXPECT_EQ(g.ui.sBoss.Width, 1845);
        EXPECT_EQ(g.BossDefeated, c.stage == 6 ? kTrue : kFalse);
        // The popup and both blasts are placed from where the boss was.
        EXPECT_EQ(g.Popups(1).Value, 1000);
        EXPECT_EQ(g.Popups(1).Y, 200);
        EXPECT_EQ(g.Blasts(1).Active, kTrue);
        EXPECT_EQ(g.Blasts(1).X, 100);
        // With the boss at (100, 200) the blasts land at (100, 180) and (130, 175): offsets of (0,
        // -20) and (+30, -25).
        EXPECT_EQ(g.Blasts(1).Y, 180);
        EXPECT_EQ(g.Blasts(2).X, 130);
        EXPECT_EQ(g.Blasts(2).Y, 175);
        EXPECT_EQ(Count(t->sim->effects, "explo"), 2);
    }
}

TEST_F(Boss, TheKillRepairsTheShipByFiveUpToTwenty) {
    struct Case {
        int16_t before, after;
    } cases[] = {{20, 20}, {16, 20}, {15, 20}, {10, 15}, {3, 8}, {1, 6}};
    for (const Case& c : cases) {
        auto t = InStage(1);
        Game& g = t->g();
        g.BossActive = kTrue;
        g.BossLife = 1;
        g.ShipLife = c.before;
        BossHit(g);
        EXPECT_EQ(g.ShipLife, c.after) << "from " << c.before;
    }
}

TEST_F(Boss, MovesTwoPixelsPerAxisAndLandsExactlyOnTheTarget) {
    // Each row: start, target, and the positions after each frame until it lands.
    struct Case {
        int16_t from, to;
        std::vector<int16_t> path;
    } cases[] = {
        {0, 10, {2, 4, 6, 8, 10}},
        {0, 11, {2, 4, 6, 8, 11}},
        {0, 9, {2, 4, 6, 9}},
        {0, 1, {1}},
        {0, 3, {3}},
        {0, -3, {-3}},
        {0, -8, {-2, -4, -6, -8}},
        {-70, -63, {-68, -66, -63}},
    };
    // A remaining distance of three or less is covered in one frame, anything more in steps of
    // two: 0 to 9 goes 2, 4, 6, then jumps the last 3, while 0 to 10 ends with an ordinary step
    // from 8.
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.from) + " -> " + std::to_string(c.to));
        auto t = InStage(1);
        Game& g = t->g();
        g.ShipX = 0;
        g.BossActive = kTrue;
        g.BossFireCooldown = 250;  // no volley while we watch it swim
        g.BossX = c.from;
        g.BossTargetX = c.to;
        // Y follows the same path 200 lower, so both axes are checked with one list.
        g.BossY = static_cast<int16_t>(c.from + 200);
        g.BossTargetY = static_cast<int16_t>(c.to + 200);
        for (int16_t expected : c.path) {
            BossStep(g);
            EXPECT_EQ(g.BossX, expected);
            EXPECT_EQ(g.BossY, expected + 200);
        }
        EXPECT_EQ(g.BossTargetX, c.to);  // picked afresh only on the frame after landing
    }
}

TEST_F(Boss, NewTargetsWithinTheShipsReachAndTheDepthRange) {
    auto t = InStage(1);
    Game& g = t->g();
    g.ShipX = 150;
    std::set<int> xs, ys;
    for (int i = 0; i < 3000; ++i) {
        // The boss sits on its target, so every call picks a new one.
        g.BossX = g.BossTargetX = 77;
        g.BossY = g.BossTargetY = 140;
        PickBossTargets(g);
        xs.insert(g.BossTargetX - g.ShipX);
        ys.insert(g.BossTargetY);
    }
    // Target X lies from 19 left of the ship to 20 right of it, and all 40 offsets between turn up
    // over 3000 picks.
    EXPECT_EQ(*xs.begin(), -19);
    EXPECT_EQ(*xs.rbegin(), 20);
    EXPECT_EQ(xs.size(), 40u);
    EXPECT_GE(*ys.begin(), 130);
    EXPECT_LE(*ys.rbegin(), 329);

    // A target still ahead is kept.
    g.BossX = 10;
    g.BossTargetX = 40;
    g.BossY = 200;
    g.BossTargetY = 250;
    PickBossTargets(g);
    EXPECT_EQ(g.BossTargetX, 40);
    EXPECT_EQ(g.BossTargetY, 250);
}

TEST_F(Boss, AVolleyFiresAPairOnEachFrameWhoseCountIsAMultipleOfFour) {
    struct Case {
        uint8_t frames;
        int pairs;
        bool firstStepFires;
    } cases[] = {{10, 2, false}, {11, 2, false}, {12, 3, true}, {15, 3, false}, {24, 6, true}};
    // A pair fires when the delay, before this step counts it down, is a multiple of four, and its
    // last value 0 never fires: 12 fires at 12, 8 and 4 (the first at once), 10 at 8 and 4 only,
    // 15 at 12, 8 and 4.
    for (const Case& c : cases) {
        SCOPED_TRACE("volley of " + std::to_string(c.frames));
        auto t = InStage(1);
        Game& g = t->g();
        g.BossActive = kTrue;
        g.BossX = 180;
        g.BossY = 200;
        g.BossFireDelay = c.frames;
        for (int step = 1; step <= c.frames; ++step) {
            BossVolleyStep(g);
            if (step == 1) { EXPECT_EQ(ActiveShots(g), c.firstStepFires ? 2 : 0); }
        }
        EXPECT_EQ(g.BossFireDelay, 0);
        EXPECT_EQ(ActiveShots(g), 2 * c.pairs);
        EXPECT_EQ(Count(t->sim->effects, "BossFire"), c.pairs);
        // Odd slots hold the left gun's shot at BossX + 17, even slots the right gun's at BossX +
        // 55; every shot sits one to three pixels below the boss's Y of 200.
        for (int i = 1; i <= 2 * c.pairs; ++i) {
            const BossShotRec& s = g.BossShots(i);
            EXPECT_EQ(s.X, i % 2 ? 197 : 235);  // the two guns
            EXPECT_GE(s.Y, 201);
            EXPECT_LE(s.Y, 203);
        }
    }
}

TEST_F(Boss, AVolleyStartsOnlyWithTheBossRoughlyUnderTheShip) {
    struct Case {
        int dx;
        bool starts;
    } cases[] = {{-10, false}, {-9, true}, {0, true}, {63, true}, {64, false}};
    // The boss must be from 9 pixels left to 63 right of the ship: -10 and 64 are the first
    // offsets outside that window.
    for (const Case& c : cases) {
        auto t = InStage(1);
        Game& g = t->g();
        g.BossActive = kTrue;
        g.BossX = static_cast<int16_t>(g.ShipX + c.dx);
        g.BossY = 200;
        UpdateBossFire(g);
        EXPECT_EQ(ActiveShots(g), 0) << c.dx;  // never a shot in the frame a volley starts
        if (c.starts) {
            EXPECT_GE(g.BossFireDelay, 10) << c.dx;
            EXPECT_LE(g.BossFireDelay, 24) << c.dx;
            EXPECT_EQ(g.BossFireCooldown, 25) << c.dx;
        } else {
            EXPECT_EQ(g.BossFireDelay, 0) << c.dx;
            EXPECT_EQ(g.BossFireCooldown, 0) << c.dx;
        }
    }
}

TEST_F(Boss, TwentyFiveFramesOfCooldownFollowEveryVolley) {
    auto t = InStage(1);
    Game& g = t->g();
    g.BossActive = kTrue;
    g.BossX = g.ShipX;
    g.BossY = 200;
    std::vector<int> starts, lengths;
    for (int frame = 0; frame < 400; ++frame) {
        uint8_t before = g.BossFireDelay;
        UpdateBossFire(g);
        if (before == 0 && g.BossFireDelay > 0) {
            starts.push_back(frame);
            lengths.push_back(g.BossFireDelay);
        }
        // Every frame's shots are discarded, so only the frames on which volleys start are
        // measured.
        for (auto& s : g.BossShots.rec) s = BossShotRec{};
    }
    ASSERT_GE(starts.size(), 3u);
    // Each gap is the start frame, which fires nothing, the volley's own frames and the 25 of
    // cooldown: a 12-frame volley started at frame 0 is followed by a start at frame 38.
    for (size_t i = 1; i < starts.size(); ++i)
        EXPECT_EQ(starts[i] - starts[i - 1], lengths[i - 1] + 25 + 1) << "volley " << i;
}

TEST_F(Boss, FireCountersCarryOverToTheNextBoss) {
    auto t = InStage(1);
    Game& g = t->g();
    g.BossActive = kTrue;
    g.BossLife = 1;
    g.BossFireDelay = 7;
    g.BossFireCooldown = 25;
    BossHit(g);
    StartBoss(g);
    // Neither the kill nor StartBoss resets the two counters, so a new boss can begin partway
    // through a volley or a cooldown.
    EXPECT_EQ(g.BossFireDelay, 7);
    EXPECT_EQ(g.BossFireCooldown, 25);
}

TEST_F(Boss, WithEveryShotSlotBusyAPairFiresWhatFitsAndStillSounds) {
    auto t = InStage(1);
    Game& g = t->g();
    g.BossActive = kTrue;
    g.BossX = 180;
    g.BossY = 200;
    // Slots 1 to 69 are taken, leaving slot 70 as the only free one: the pair's first shot goes
    // there and the second finds no slot.
    for (int i = 1; i <= 69; ++i) g.BossShots(i) = {1, 300, kTrue};
    g.BossFireDelay = 4;
    BossVolleyStep(g);
    EXPECT_EQ(g.BossShots(70).X, 197);
    EXPECT_EQ(ActiveShots(g), 70);
    // The sound plays and the delay counts down from 4 to 3 even though half the pair was dropped.
    EXPECT_EQ(Count(t->sim->effects, "BossFire"), 1);
    EXPECT_EQ(g.BossFireDelay, 3);
}

TEST_F(Boss, AShotRisesThreePixelsAndHitsOnlyInsideTheShipsBox) {
    // Ship at (200, 104): its box is x 200..253, y 104..118.
    struct Case {
        int16_t x, y;
        bool hits;
        int16_t yAfter;
    } cases[] = {
        {199, 120, false, 0},  // beside the box, and at the surface
        {200, 121, true, 0},     {253, 121, true, 0},    {254, 120, false, 0},
        {220, 104 + 3, true, 0}, {220, 122, false, 119},  // still below the ship's box
        {220, 200, false, 197},  {10, 120, false, 0},     // surfaces away from the ship
    };
    // Each shot rises 3 first and is judged where it lands: from 121 it reaches 118, inside the
    // box, while from 122 it stops at 119, still below it and active; one reaching 117 outside the
    // box is gone.
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.y));
        auto t = InStage(1);
        Game& g = t->g();
        g.BossShots(1) = {c.x, c.y, kTrue};
        MoveBossShots(g);
        // A hit costs two of the ship's 20 points and spends the shot, leaving its Y at 0 and a
        // blast in slot 1.
        EXPECT_EQ(g.ShipLife, c.hits ? 18 : 20);
        EXPECT_EQ(g.BossShots(1).Y, c.yAfter);
        EXPECT_EQ(g.BossShots(1).Active, c.yAfter ? kTrue : kFalse);
        EXPECT_EQ(g.Blasts(1).Active, c.hits ? kTrue : kFalse);
    }
}

TEST_F(Boss, ShotsCostTwoHitPointsEachAndCanEndTheGame) {
    struct Case {
        int16_t life;
        int shots;
        int16_t after;
        bool over;
    } cases[] = {{20, 1, 18, false}, {20, 2, 16, false}, {3, 1, 1, false},
                 {2, 1, 0, true},    {1, 1, 0, true},    {2, 2, 0, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.life) + " hit by " + std::to_string(c.shots));
        auto t = InStage(1);
        Game& g = t->g();
        g.ShipLife = c.life;
        // Shots at x 211 and 212, y 120, rise to 117, inside the ship's box.
        for (int i = 1; i <= c.shots; ++i) g.BossShots(i) = {static_cast<int16_t>(210 + i), 120, kTrue};
        MoveBossShots(g);
        EXPECT_EQ(g.ShipLife, c.after);
        // Life stops at 0 (2 hit twice ends at 0); an ended game pauses and writes the "close"
        // keyword, while a surviving ship writes none, so the file reads empty.
        EXPECT_EQ(g.Paused, c.over ? kTrue : kFalse);
        EXPECT_EQ(t->Keyword(), c.over ? "\"close\"\r\n" : "");
        EXPECT_EQ(ActiveShots(g), 0);
    }
}

TEST_F(Boss, ShotsStillRisingAfterTheBossIsGoneKeepHitting) {
    auto t = InStage(1);
    Game& g = t->g();
    g.BossActive = kTrue;
    g.BossLife = 1;
    g.BossX = 190;
    g.BossY = 140;
    // The shot at y 127 climbs to 124 and 121 over two steps and hits on the third at 118, after
    // the boss is gone.
    g.BossShots(1) = {220, 127, kTrue};
    BossHit(g);
    ASSERT_EQ(g.BossActive, kFalse);
    // BossStep still moves the shots with no boss present.
    BossStep(g);
    BossStep(g);
    EXPECT_EQ(g.BossShots(1).Y, 121);
    BossStep(g);
    EXPECT_EQ(g.ShipLife, 18);
    EXPECT_EQ(g.BossShots(1).Active, kFalse);
}
