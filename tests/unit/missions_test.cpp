// The mission table as the player sees it, the stage read back from its label, and the change
// from one mission to the next or to the ending.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "missions/missions.hpp"
#include "play/traffic.hpp"
#include "runtime/events.hpp"
#include "scores/scores.hpp"
#include "test_support.hpp"

namespace {

class Missions : public ::testing::Test {
protected:
    std::filesystem::path dir;
    std::unique_ptr<TestGame> t;

    void SetUp() override {
        char tmpl[] = "/tmp/tidebreaker-missions-XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        dir = tmpl;
        std::filesystem::create_directory(dir / "sound");
        t = std::make_unique<TestGame>(dir.string());
        // Each mission's pictures get a colour of their own, so a test can tell which one shows.
        for (int i = 0; i < 6; ++i) {
            t->g().sprites.mission[static_cast<size_t>(i)].Create(480, 360, 0x100000u + static_cast<uint32_t>(i));
            t->g().sprites.picBossSave[static_cast<size_t>(i)].Create(70, 34, 0x200000u + static_cast<uint32_t>(i));
            t->g().sprites.picBossSaveM[static_cast<size_t>(i)].Create(70, 34, 0x300000u + static_cast<uint32_t>(i));
        }
    }
    void TearDown() override {
        t.reset();
        std::filesystem::remove_all(dir);
    }
    Game& g() { return t->g(); }
    std::string Keyword() const {
        std::ifstream in(dir / "sound" / "setup.txt", std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }

    // The moment Timer3 fires: a boss has just fallen in the middle of busy play.
    void BossJustFell(const std::string& stageLabel) {
        Game& x = g();
        x.ui.lblMission.Caption = stageLabel;
        x.Score = 23456;
        x.ShipLife = 13;
        x.ShipX = 77;
        x.BombCount = 4;
        x.Ammo = 2;
        x.SubsSunk = 15;
        x.SubJustSunk = kTrue;
        x.PlaneCount = 3;
        x.SubCount = 5;
        x.ChargeCount = 2;
        x.Charges(30).Active = kTrue;
        x.Subs(1).Active = kTrue;
        x.Bombs(7).Active = kTrue;
        x.Planes(10).Active = kTrue;
        x.Blasts(2).Active = kTrue;
        x.BossShots(70).Active = kTrue;
        x.Popups(4).Life = 60;
        // Only the playfield shows.
        for (Control* c : {&x.ui.Picture1, &x.ui.picFinal, &x.ui.picSplash, &x.ui.picDoor}) c->Visible = kFalse;
        SetTimerEnabled(x, x.ui.Timer3, true);
    }

    int ActiveRecords() {
        Game& x = g();
        int n = 0;
        for (auto& r : x.Charges.rec) n += r.Active != 0;
        for (auto& r : x.Subs.rec) n += r.Active != 0;
        for (auto& r : x.Bombs.rec) n += r.Active != 0;
        for (auto& r : x.Planes.rec) n += r.Active != 0;
        for (auto& r : x.Blasts.rec) n += r.Active != 0;
        for (auto& r : x.BossShots.rec) n += r.Active != 0;
        for (auto& r : x.Popups.rec) n += r.Life != 0;
        return n;
    }
};

}  // namespace

TEST_F(Missions, StageNumberReadsTheStageLabel) {
    struct Case {
        const char* label;
        int16_t stage;
    } cases[] = {{"Stage 1", 1}, {"Stage 2", 2}, {"Stage 3", 3}, {"Stage 4", 4}, {"Stage 5", 5}, {"Final Stage", 6}};
    for (const Case& c : cases) {
        g().ui.lblMission.Caption = c.label;
        EXPECT_EQ(StageNumber(g()), c.stage) << c.label;
    }
}

TEST_F(Missions, EachBossFallLeadsToTheNextStagesCard) {
    struct Case {
        const char* from;
        const char* label;
        const char* name;
        const char* bossName;
        int32_t bossBar, lifeBar;
        const char* keyword;
    } cases[] = {
        {"Stage 1", "Stage 2", "Peace Sea", "Boss: Monster 571", RGB(42, 129, 84), RGB(72, 159, 114), "mission2"},
        {"Stage 2", "Stage 3", "Heaven Island", "Boss: Water Plane M40", RGB(2, 82, 119), RGB(32, 112, 149),
         "mission3"},
        {"Stage 3", "Stage 4", "Eve Battle", "Boss: Sub UFO", RGB(185, 111, 12), RGB(215, 141, 42), "mission4"},
        {"Stage 4", "Stage 5", "Dark Attack", "Boss: Crab-41", RGB(121, 126, 218), RGB(151, 156, 248), "mission5"},
        {"Stage 5", "Final Stage", "Blood Strike", "Boss: Hollow U", RGB(245, 132, 76), RGB(245, 162, 106), "mission6"},
    };
    int next = 1;  // index of the next stage's pictures
    for (const Case& c : cases) {
        SCOPED_TRACE(c.from);
        BossJustFell(c.from);
        Timer3_Timer(g());
        Game& x = g();
        EXPECT_EQ(x.ui.Timer3.Enabled, kFalse);
        EXPECT_EQ(x.Paused, kTrue);
        EXPECT_EQ(x.ui.Timer2.Enabled, kTrue);
        EXPECT_EQ(x.ui.Picture1.Visible, kTrue);
        EXPECT_EQ(x.ui.picFinal.Visible, kFalse);
        EXPECT_EQ(x.ui.lblMission.Caption, c.label);
        EXPECT_EQ(x.ui.lblName.Caption, c.name);
        EXPECT_EQ(x.ui.lblBossName.Caption, c.bossName);
        EXPECT_EQ(x.ui.sBoss.FillColor, c.bossBar);
        EXPECT_EQ(x.ui.sLife.FillColor, c.lifeBar);
        EXPECT_EQ(Keyword(), std::string("\"") + c.keyword + "\"\r\n");
        // The new background shows at once; the boss sprite, its mask and its portrait are the stage's.
        EXPECT_EQ(x.MainBoard.At(10, 10), 0x100000u + static_cast<uint32_t>(next));
        EXPECT_EQ(x.sprites.PicBoss.At(5, 5), 0x200000u + static_cast<uint32_t>(next));
        EXPECT_EQ(x.sprites.picBossShot.At(5, 5), 0x200000u + static_cast<uint32_t>(next));
        EXPECT_EQ(x.sprites.PicBossM.At(5, 5), 0x300000u + static_cast<uint32_t>(next));
        // Play is cleared; the score, the ship and the bomb throttle carry on.
        EXPECT_EQ(ActiveRecords(), 0);
        EXPECT_EQ(x.PlaneCount + x.SubCount + x.ChargeCount, 0);
        EXPECT_EQ(x.Ammo, 7);
        EXPECT_EQ(x.SubJustSunk, kFalse);
        EXPECT_EQ(x.BossActive, kFalse);
        EXPECT_EQ(x.Score, 23456);
        EXPECT_EQ(x.ShipLife, 13);
        EXPECT_EQ(x.ShipX, 77);
        EXPECT_EQ(x.BombCount, 4);
        EXPECT_EQ(x.SubsSunk, 15);  // the mission start sets it back to 1
        ++next;
    }
}

TEST_F(Missions, TheFinalBossLeadsToTheEnding) {
    BossJustFell("Final Stage");
    g().BossDefeated = kTrue;
    Timer3_Timer(g());
    Game& x = g();
    EXPECT_EQ(Keyword(), "\"mission7\"\r\n");
    EXPECT_EQ(x.ui.picFinal.Visible, kTrue);
    EXPECT_EQ(x.Paused, kTrue);
    EXPECT_EQ(x.ui.Timer3.Enabled, kFalse);
    EXPECT_EQ(x.ui.Timer2.Enabled, kFalse);
    EXPECT_EQ(x.ui.Picture1.Visible, kFalse);
    EXPECT_EQ(x.ui.lblMission.Caption, "Final Stage");
    EXPECT_EQ(ActiveRecords(), 7);  // nothing else is reset
    EXPECT_EQ(x.Ammo, 2);
}

TEST_F(Missions, ABossArrivingInTheLastTwoSecondsLeavesNoBarOnTheNextMission) {
    BossJustFell("Stage 2");
    g().BossActive = kTrue;
    g().ui.Picture4.Visible = kTrue;
    Timer3_Timer(g());
    EXPECT_EQ(g().BossActive, kFalse);
    EXPECT_EQ(g().ui.Picture4.Visible, kFalse);
}

TEST_F(Missions, AShipLostAfterTheBossFellGetsNoFurtherMissionButStillItsEnding) {
    // Game over (by a bomb or a shot still rising) before the mission change: the name entry has
    // taken over, and play must not resume behind it. After the final boss the ending comes over
    // it, with its music (the game over closed the companion); a name already confirmed has
    // ranked the game, and the title stays.
    const struct {
        const char* stage;
        bool confirmed, ending;
    } cases[] = {{"Stage 3", false, false}, {"Final Stage", false, true}, {"Final Stage", true, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.stage) + (c.confirmed ? ", name confirmed" : ""));
        BossJustFell(c.stage);
        g().BossDefeated = c.ending || c.confirmed ? kTrue : kFalse;
        GameOver(g());
        if (c.confirmed) {
            g().ui.txtUsername.Text = "Ann";
            Label7_Click(g());
        }
        const int launches = t->sim->launches;
        Timer3_Timer(g());
        EXPECT_EQ(g().ui.Timer3.Enabled, kFalse);
        EXPECT_EQ(g().ui.Timer2.Enabled, kFalse);
        EXPECT_EQ(g().ui.Picture1.Visible, kFalse);
        EXPECT_EQ(g().Paused, kTrue);
        EXPECT_EQ(g().ui.lblMission.Caption, c.confirmed ? "Stage 1" : c.stage);
        EXPECT_EQ(g().ui.picFinal.Visible, c.ending ? kTrue : kFalse);
        EXPECT_EQ(Keyword(), c.ending ? "\"mission7\"\r\n" : "\"close\"\r\n");
        EXPECT_EQ(t->sim->launches, launches + (c.ending ? 1 : 0));
        if (c.ending) {
            // The name entry waits beneath, its box without the keyboard until the player clicks it.
            EXPECT_EQ(g().ui.picSplash.Visible, kTrue);
            EXPECT_EQ(g().ui.ActiveTextBox, kFalse);
            EXPECT_FALSE(t->sim->textInput);
        }
    }
}
