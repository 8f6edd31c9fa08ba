// Start-up, the splash, the title screen's actions, the new game, the mission start, shut-down.
#include "runtime/screens.hpp"

#include "audio/audio.hpp"
#include "missions/missions.hpp"
#include "platform/platform.hpp"
#include "play/ship.hpp"
#include "runtime/events.hpp"
#include "scores/scores.hpp"
#include "state/game.hpp"
#include "state/random.hpp"

namespace {

void MoveTo00(Control& c) {
    c.Left = 0;
    c.Top = 0;
}

}  // namespace

void Form_Load(Game& g) {
    MainWindow& ui = g.ui;
    if (!g.platform->IsOnlyInstance()) throw ProgramExit{0};
    LoadHighScores(g);
    g.LoadTicks = 0;
    ui.sPro.Width = 1;
    ui.sPro.FillColor = RGB(51, 92, 163);
    MoveTo00(ui.picDoor);
    MoveTo00(ui.picSplash);
    ui.sLife.FillColor = RGB(38, 162, 222);
    ui.sBoss.FillColor = RGB(17, 106, 148);
    g.platform->SetMainWindowSize();
    MoveTo00(ui.Picture1);
    MoveTo00(ui.MainBoard);
    MoveTo00(ui.picFinal);
    // The splash timer counts from the moment the window is there.
    ui.Timer4.Due = g.platform->Tick() + ui.Timer4.Interval;
}

void Timer4_Timer(Game& g) {
    MainWindow& ui = g.ui;
    g.LoadTicks = static_cast<int16_t>(g.LoadTicks + 1);
    if (g.LoadTicks >= 6) {
        ui.Label6.Caption = "Ok.";
        SetTimerEnabled(g, ui.Timer4, false);
        ui.sPro.Visible = kFalse;
        ui.Shape1.Visible = kFalse;
        ui.picSplash.Visible = kFalse;
    } else {
        ui.sPro.Width = static_cast<int32_t>(RoundHalfEven(g.LoadTicks / 5.0 * 4605));
    }
}

void imgPlay_Click(Game& g) {
    MainWindow& ui = g.ui;
    g.ShipMaxLife = 20;
    ui.picDoor.Visible = kFalse;
    ui.Picture1.Visible = kTrue;
    StartMusicCompanion(g);
    SendMusicKeyword(g, "mission1");
    g.SubJustSunk = kFalse;
    g.BossActive = kFalse;
    FreeEveryRecord(g);
    g.PlaneCount = 0;
    g.SubCount = 0;
    g.ChargeCount = 0;
    ui.Picture4.Visible = kFalse;
    ApplyMissionRow(g, 1);
    g.SubsSunk = 1;
    g.Score = 0;
    g.BossDefeated = kFalse;
    SetTimerEnabled(g, ui.Timer2, true);
}

void Timer2_Timer(Game& g) {
    MainWindow& ui = g.ui;
    SetTimerEnabled(g, ui.Timer2, false);
    ui.Picture1.Visible = kFalse;
    SetTimerEnabled(g, ui.Timer1, true);
    // The stage label's trailing number: 1 for the first mission ("Final Stage" reads 0 here).
    if (TailNumber(ui.lblMission.Caption) == 1) {
        g.ChargeCount = 0;
        g.SkipKeys = kTrue;
        ReseedRandom(g);
        g.ShipDir = static_cast<uint8_t>(Int(2 * NextRandom(g) + 1));
        g.Ammo = 7;
        g.ShipX = 200;
        g.ShipY = 104;
        g.ShipLife = 20;
        LoadHighScores(g);
    } else {
        g.SubsSunk = 1;
    }
    // A window that is down, or left for another, starts no play unseen: the game waits paused,
    // as a minimize in play leaves it.
    if (ui.Minimized || ui.Unfocused) {
        MinimizePause(g);
    } else {
        ui.Label1.Visible = kFalse;
        g.Paused = kFalse;
    }
}

void imgHS_Click(Game& g) { ShowHighWindow(g, false); }

void imgOptions_Click(Game& g) {
    // Our own page among the assets, in the player's browser; nothing else changes.
    g.platform->OpenPage(g.platform->AssetDir() + "/page/index.html");
}

void imgQuit_Click(Game& g) { Form_Unload(g); }

void Label2_Click(Game& g) {
    ShowHighWindow(g, true);
    g.Paused = kTrue;
}

void Form_Resize(Game& g) {
    g.platform->SetMainWindowSize();
    if (g.ui.Minimized) MinimizePause(g);
}

void Form_Unload(Game& g) {
    SendMusicKeyword(g, "close");
    StopEffects(g);
    throw ProgramExit{0};
}
