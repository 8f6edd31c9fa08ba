// Bomb hits on the ship's silhouette and the game-over sequence.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "play/traffic.hpp"
#include "test_support.hpp"

namespace {

namespace fs = std::filesystem;

// A data folder with a sound/ subfolder, so the companion's keyword file can be written.
struct DataDir {
    fs::path path;
    DataDir() {
        // The seed and the test name in the folder name keep runs and tests from sharing one
        // folder.
        path = fs::temp_directory_path() /
               ("tb-shiphits-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(path / "sound");
    }
    ~DataDir() {
        // The error_code overload keeps a failed removal from throwing out of the destructor.
        std::error_code ec;
        fs::remove_all(path, ec);
    }
    std::string Keyword() const {
        // Binary mode keeps the file's CR LF ending intact for the comparison.
        std::ifstream in(path / "sound" / "setup.txt", std::ios::binary);
        std::stringstream ss;
        ss << in.rdbuf();
        return ss.str();
    }
};

struct ShipHits : ::testing::Test {
    DataDir dir;
    // dir is declared before t, so its folder exists and its path is set when TestGame is built
    // with it.
    TestGame t{dir.path.string()};
    Game& g = t.g();
    void SetUp() override {
        g.ShipX = 100;
        g.ShipY = 104;
        g.ShipLife = 20;
        // The ship's silhouette as the last composition left it, with one white pixel inside.
        Box(g.Pic2, 100, 104, 52, 13, 0);
        // This white pixel is why (120, 110) misses while its neighbour (121, 110) hits.
        Box(g.Pic2, 120, 110, 0, 0, 0xFFFFFF);
    }
    // A bomb in record i that lands on (x, y) with this frame's step.
    void Falling(int i, int x, int y) {
        // The bomb is placed two pixels above the target, since one BombStep moves it two down
        // before testing.
        BombRec& b = g.Bombs(i);
        b.Active = kTrue;
        b.X = static_cast<int16_t>(x);
        b.Y = static_cast<int16_t>(y - 2);
        b.Drift = Fixed{};
        ++g.BombCount;
    }
};

TEST_F(ShipHits, OnlyTheSilhouetteIsHit) {
    struct Case {
        int x, y;
        bool hit;
    } cases[] = {
        {121, 110, true}, {120, 110, false}, {100, 104, true}, {152, 117, true}, {99, 110, false}, {153, 110, false},
    };
    for (const Case& c : cases) {
        // The fixture is shared across cases, so life, count, record and effects are reset each
        // time.
        g.ShipLife = 20;
        g.BombCount = 0;
        g.Bombs(1) = BombRec{};
        t.sim->effects.clear();
        Falling(1, c.x, c.y);
        BombStep(g, 1);
        EXPECT_EQ(g.ShipLife, c.hit ? 19 : 20) << c.x << "," << c.y;
        // A bomb is freed on a hit or on reaching Y 117, the bottom row of the ship's box.
        EXPECT_EQ(g.Bombs(1).Active, c.y >= 117 || c.hit ? 0 : kTrue) << c.x << "," << c.y;
        // A hit does not count the bomb off; a bomb reaching the ship's line does.
        EXPECT_EQ(g.BombCount, c.hit ? 1 : (c.y >= 117 ? 0 : 1)) << c.x << "," << c.y;
        EXPECT_EQ(t.sim->effects, c.hit ? std::vector<std::string>{"hit"} : std::vector<std::string>{});
    }
}

TEST_F(ShipHits, PointsOutsideTheMapNeverHit) {
    // Blackens the whole 400 by 360 map, so only lying outside it can keep these points from
    // hitting.
    Box(g.Pic2, 0, 0, 399, 359, 0);
    struct Case {
        int x, y;
    } cases[] = {{-1, 110}, {400, 110}};
    for (const Case& c : cases) {
        g.Bombs(1) = BombRec{};
        Falling(1, c.x, c.y);
        BombStep(g, 1);
        EXPECT_EQ(g.ShipLife, 20);
    }
}

TEST_F(ShipHits, LastHitPointEndsTheGame) {
    struct Case {
        int16_t life;
        int16_t lifeAfter, paused;
    } cases[] = {{2, 1, kFalse}, {1, 0, kTrue}};
    for (const Case& c : cases) {
        // The bomb lands at (110, 110), inside the black box; life going from 1 to 0 ends the game
        // and pauses it.
        g.ShipLife = c.life;
        g.Paused = kFalse;
        Falling(1, 110, 110);
        BombStep(g, 1);
        EXPECT_EQ(g.ShipLife, c.lifeAfter);
        EXPECT_EQ(g.Paused, c.paused);
    }
    // This is the caption set by the game over in the second case.
    EXPECT_EQ(g.ui.Label6.Caption, "Game over! Please enter your name:");
}

TEST_F(ShipHits, GameOverShowsTheNameEntryAndClosesTheMusic) {
    g.ui.sLife.Width = 1500;
    g.ui.picSplash.Visible = kFalse;
    g.ui.txtUsername.Visible = kFalse;
    g.ui.Label7.Visible = kFalse;
    g.ui.Shape1.Visible = kTrue;
    g.ui.sPro.Visible = kTrue;
    GameOver(g);
    EXPECT_EQ(g.Paused, kTrue);
    EXPECT_EQ(g.ShipLife, 0);
    // GameOver empties the life bar to width 0, hides Shape1 and sPro, and shows the name entry
    // with text input turned on.
    EXPECT_EQ(g.ui.sLife.Width, 0);
    EXPECT_EQ(g.ui.picSplash.Visible, kTrue);
    EXPECT_EQ(g.ui.Label6.Caption, "Game over! Please enter your name:");
    EXPECT_EQ(g.ui.Shape1.Visible, 0);
    EXPECT_EQ(g.ui.sPro.Visible, 0);
    EXPECT_EQ(g.ui.txtUsername.Visible, kTrue);
    EXPECT_EQ(g.ui.Label7.Visible, kTrue);
    EXPECT_EQ(g.ui.ActiveTextBox, kTrue);
    EXPECT_TRUE(t.sim->textInput);
    // The companion's keyword file holds the quoted word close followed by a CR LF line ending.
    EXPECT_EQ(dir.Keyword(), "\"close\"\r\n");
    EXPECT_EQ(t.sim->effects, std::vector<std::string>{"-"});
}

TEST_F(ShipHits, TwoHitsAtTheLastPointRunGameOverTwice) {
    g.ShipLife = 1;
    Falling(3, 110, 110);
    Falling(7, 130, 112);
    MoveChargesAndBombs(g);
    EXPECT_EQ(g.ShipLife, 0);
    EXPECT_EQ(g.Paused, kTrue);
    // Each hit sounds, and each GameOver silences it again.
    EXPECT_EQ(t.sim->effects, (std::vector<std::string>{"hit", "-", "hit", "-"}));
    EXPECT_EQ(g.Bombs(3).Active, 0);
    EXPECT_EQ(g.Bombs(7).Active, 0);
    // Hits do not count bombs off, so BombCount keeps the 2 that Falling added.
    EXPECT_EQ(g.BombCount, 2);
}

}  // namespace
