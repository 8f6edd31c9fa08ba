// Start-up, the splash, the title screen's actions, the new game, the mission start, shut-down.
#include "shell/shell.hpp"

#include "audio/audio.hpp"
#include "core/events.hpp"
#include "core/game.hpp"
#include "core/ship.hpp"
#include "scores/scores.hpp"

// Reads the high-score table, restarts the splash count at zero and sizes the main window; nothing
// else is prepared here.
void Form_Load(Game& g) {
    LoadHighScores(g);
    g.LoadTicks = 0;
    g.platform->SetMainWindowSize();
}

// These handlers do nothing; of the click handlers here, imgQuit_Click alone acts, ending the
// program through Form_Unload.
void Timer4_Timer(Game&) {}
void Timer2_Timer(Game&) {}
void imgPlay_Click(Game&) {}
void imgHS_Click(Game&) {}
void imgOptions_Click(Game&) {}
void imgQuit_Click(Game& g) { Form_Unload(g); }
void Label2_Click(Game&) {}
void ShowHighWindow(Game&, bool) {}

// Every resize re-applies the window size; only a minimize also pauses.
void Form_Resize(Game& g) {
    g.platform->SetMainWindowSize();
    if (g.ui.Minimized) MinimizePause(g);
}

// Closes the music and stops effects first, because the thrown ProgramExit unwinds out and nothing
// after it runs.
void Form_Unload(Game& g) {
    SendMusicKeyword(g, "close");
    StopEffects(g);
    throw ProgramExit{0};
}
