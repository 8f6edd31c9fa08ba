// The name entry after a game, its confirmation, and the high-score window's list.
#include <stdlib.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "scores/scores.hpp"
#include "test_support.hpp"

namespace fs = std::filesystem;

namespace {

// A program folder of its own (with sound/, so a keyword written there would show), removed afterwards.
struct TempDir {
    std::string path;
    TempDir() {
        // mkdtemp replaces the trailing XXXXXX inside t's own buffer to create a folder with a
        // unique name, and returns that buffer, which is then copied into path.
        std::string t = (fs::temp_directory_path() / "tb-names-XXXXXX").string();
        path = mkdtemp(t.data());
        // The sound/ folder has to exist so that a music keyword written to sound/setup.txt would
        // appear; a test can then check that the file is absent.
        fs::create_directory(path + "/sound");
    }
    ~TempDir() {
        std::error_code ec;
        // The error_code overload reports a failed removal in ec instead of throwing, so the
        // destructor never throws.
        fs::remove_all(path, ec);
    }
};

// The name-entry screen as a game in the third mission leaves it, the name box focused.
void EnterNameAfterGame(Game& g, const std::string& typed, int32_t score) {
    MainWindow& ui = g.ui;
    ui.picDoor.Visible = kTrue;
    ui.picSplash.Visible = kTrue;
    ui.txtUsername.Visible = kTrue;
    ui.Label7.Visible = kTrue;
    ui.txtUsername.Text = typed;
    // The caret sits after the last typed character, as it would after typing.
    ui.txtUsername.SelStart = static_cast<int32_t>(typed.size());
    // Focus means both the window's flag and the platform's text input; the confirming test
    // expects both to be switched off again.
    ui.ActiveTextBox = kTrue;
    g.platform->SetTextInput(true);
    ui.lblMission.Caption = "Stage 3";
    ui.lblName.Caption = "Heaven Island";
    g.Score = score;
    // These counters are non-zero and SubsSunk is 23, so a test can see whether confirming resets
    // them to 0 and 1 or leaves them alone.
    g.PlaneCount = 4;
    g.SubCount = 5;
    g.ChargeCount = 6;
    g.BombCount = 7;
    g.SubsSunk = 23;
    g.Paused = kTrue;
}

}  // namespace

TEST(NameEntry, TheEndingPictureOpensTheNameEntryWithoutFocus) {
    TestGame t;
    Game& g = t.g();
    g.ui.picFinal.Visible = kTrue;
    g.ui.picSplash.Visible = kFalse;
    // Clicking the ending shows the name entry with its prompt, but the box gets no keyboard focus
    // until it is clicked.
    picFinal_Click(g);
    EXPECT_EQ(g.ui.picFinal.Visible, kFalse);
    EXPECT_EQ(g.ui.picSplash.Visible, kTrue);
    EXPECT_EQ(g.ui.Label6.Caption, "Game over! Please enter your name:");
    EXPECT_EQ(g.ui.txtUsername.Visible, kTrue);
    EXPECT_EQ(g.ui.Label7.Visible, kTrue);
    EXPECT_EQ(g.ui.ActiveTextBox, kFalse);
}

TEST(NameEntry, AnEmptyNameDoesNothing) {
    TempDir dir;
    TestGame t(dir.path);
    Game& g = t.g();
    EnterNameAfterGame(g, "", 500);
    // With an empty name the click changes nothing: the entry stays open and focused, and no score
    // file is created.
    Label7_Click(g);
    EXPECT_EQ(g.ui.picSplash.Visible, kTrue);
    EXPECT_EQ(g.Score, 500);
    EXPECT_EQ(g.SubsSunk, 23);
    EXPECT_EQ(g.ui.lblMission.Caption, "Stage 3");
    EXPECT_EQ(g.ui.ActiveTextBox, kTrue);
    EXPECT_EQ(g.high.Visible, kFalse);
    EXPECT_FALSE(fs::exists(dir.path + "/data.dat"));
}

TEST(NameEntry, ConfirmingRanksTheScoreAndReturnsToTheTitle) {
    const struct {
        const char* what;
        std::string name;
        int32_t score;
        bool enters;
    } cases[] = {
        {"a name of blanks is taken as typed", "   ", 300, true},
        {"a name with an accent", "Ren\xC3\xA9", 1, true},
        {"a score of 0 only goes back to the title", "ann", 0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        TestGame t(dir.path);
        Game& g = t.g();
        // file_size below throws if data.dat is missing, so the file exists in every case; for a
        // score of 0 it is expected to exist and be empty.
        LoadHighScores(g);
        EnterNameAfterGame(g, c.name, c.score);
        Label7_Click(g);

        EXPECT_EQ(g.PlayerName, c.name);
        // In a fresh table the first rank has an empty name, so a score of 0 leaves it empty.
        EXPECT_EQ(g.HighScores(1).Name, c.enters ? c.name : "");
        EXPECT_EQ(g.high.Visible, c.enters ? kTrue : kFalse);
        // Once the table is written, data.dat holds 540 bytes.
        EXPECT_EQ(fs::file_size(dir.path + "/data.dat"), c.enters ? 540u : 0u);
        if (c.enters) { EXPECT_NE(g.high.lblScore.Caption.find("1: " + c.name + "\r\n"), std::string::npos); }

        EXPECT_EQ(g.ui.txtUsername.Text, "");
        EXPECT_EQ(g.ui.picSplash.Visible, kFalse);
        EXPECT_EQ(g.ui.picDoor.Visible, kTrue);
        EXPECT_EQ(g.ui.ActiveTextBox, kFalse);
        EXPECT_FALSE(t.sim->textInput);
        EXPECT_EQ(g.ui.lblMission.Caption, "Stage 1");
        EXPECT_EQ(g.ui.lblName.Caption, "The Signal");
        EXPECT_EQ(g.ui.lblBossName.Caption, "Boss: Sub-X 520");
        EXPECT_FALSE(fs::exists(dir.path + "/sound/setup.txt"));  // no music keyword
        EXPECT_EQ(g.Score, 0);
        EXPECT_EQ(g.SubsSunk, 1);
        EXPECT_EQ(g.PlaneCount + g.SubCount + g.ChargeCount + g.BombCount, 0);
        // Paused stays kTrue after confirming, unlike the score and counters, which are reset.
        EXPECT_EQ(g.Paused, kTrue);  // the next game's start releases the loop
    }
}

TEST(HighScoreWindow, ListsEveryEntryOnTwoLines) {
    TestGame t;
    Game& g = t.g();
    g.HighScores(1) = ScoreRec{"abc", 12345, "12/12/2026"};
    g.HighScores(2) = ScoreRec{"Zo\xC3\xAB", -3, "1.2.26"};
    // Activating the window rebuilds the caption from all ten ranks, two lines each and ending in
    // CRLF. The name bytes and a negative score are printed as stored.
    frmHigh_Activate(g);
    std::string want =
        "1: abc\r\nScore: 12345   Date: 12/12/2026\r\n"
        "2: Zo\xC3\xAB\r\nScore: -3   Date: 1.2.26\r\n";
    // Ranks 3 to 10 are never set, so each shows an empty name, score 0 and an empty date.
    for (int i = 3; i <= 10; ++i) want += std::to_string(i) + ": \r\nScore: 0   Date: \r\n";
    EXPECT_EQ(g.high.lblScore.Caption, want);
}
