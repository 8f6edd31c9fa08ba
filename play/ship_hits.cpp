// Bomb hits on the ship and the game-over sequence.
#include "audio/audio.hpp"
#include "play/traffic.hpp"
#include "render/render.hpp"
#include "scores/scores.hpp"
#include "state/events.hpp"
#include "state/game.hpp"

void BombShipTest(Game& g, int index) {
    BombRec& b = g.Bombs(index);
    // Only the ship's silhouette is solid up here; white inside its rectangle is a miss.
    int32_t reading = GetPixel(g.Pic2, b.X, b.Y);
    if (reading == 16777215 || reading == -1) return;
    --g.ShipLife;
    b = BombRec{};
    PlayEffect(g, "hit");
    // Handlers may run here (even a new run of the loop); the test goes on with ShipLife as it is.
    Yield(g);
    if (g.ShipLife < 1) GameOver(g);
}

void GameOver(Game& g) {
    g.Paused = kTrue;
    g.ShipLife = 0;
    g.ui.sLife.Width = 0;
    ShowNameEntry(g);
    g.ui.Shape1.Visible = kFalse;
    g.ui.sPro.Visible = kFalse;
    // Unlike the ending's, this name box takes the keyboard at once.
    FocusNameBox(g, true);
    SendMusicKeyword(g, "close");
    StopEffects(g);
}
