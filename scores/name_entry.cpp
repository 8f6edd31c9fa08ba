// The name entry after a game, and the high-score window: its list and its showing.
#include <string>

#include "missions/missions.hpp"
#include "platform/platform.hpp"
#include "scores/scores.hpp"
#include "state/game.hpp"

void ShowNameEntry(Game& g) {
    MainWindow& ui = g.ui;
    ui.picSplash.Visible = kTrue;
    ui.Label6.Caption = "Game over! Please enter your name:";
    ui.txtUsername.Visible = kTrue;
    // Only keys pressed afresh from here on may type: one still held from play must not.
    ui.NameEntryKeys.clear();
    ui.Label7.Visible = kTrue;
}

void FocusNameBox(Game& g, bool on) {
    g.ui.ActiveTextBox = on ? kTrue : kFalse;
    g.platform->SetTextInput(on);
}

// The ending picture leads to the name entry. Unlike the game-over screen, the focus is not moved
// into the name box: the player clicks into it first.
void picFinal_Click(Game& g) {
    g.ui.picFinal.Visible = kFalse;
    ShowNameEntry(g);
}

// "Okey!": ranks the score under the typed name and goes back to the title, ready for a new game.
// A name of blanks is a name; only an empty box is refused.
void Label7_Click(Game& g) {
    MainWindow& ui = g.ui;
    if (ui.txtUsername.Text.empty()) return;
    g.PlayerName = ui.txtUsername.Text;
    InsertHighScore(g);
    ui.txtUsername.Text.clear();
    ui.txtUsername.SelStart = 0;
    ui.picSplash.Visible = kFalse;
    ui.picDoor.Visible = kTrue;
    // The hidden name box gives up the keyboard.
    FocusNameBox(g, false);
    // The first mission's card is prepared again; its music is chosen when the next game starts.
    ui.lblMission.Caption = "Stage 1";
    ApplyMissionRow(g, 1);
    g.PlaneCount = 0;
    g.SubCount = 0;
    g.ChargeCount = 0;
    g.BombCount = 0;
    g.SubsSunk = 1;
    g.Score = 0;
}

// Form_Activate of frmHigh: the list is rebuilt every time, so it always shows the table as it is.
void frmHigh_Activate(Game& g) {
    std::string text;
    for (int i = 1; i <= g.HighScores.Size; ++i) {
        const ScoreRec& e = g.HighScores(i);
        text += std::to_string(i) + ": " + e.Name + "\r\n";
        text += "Score: " + std::to_string(e.Score) + "   Date: " + e.Date + "\r\n";
    }
    g.high.lblScore.Caption = text;
}

void ShowHighWindow(Game& g, bool ownedByMain) {
    g.high.Visible = kTrue;
    g.high.OwnedByMain = ownedByMain ? kTrue : kFalse;
    g.platform->ShowHighWindow(true, ownedByMain);
    // Showing the window makes it the active one.
    frmHigh_Activate(g);
}
