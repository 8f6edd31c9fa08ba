/*
 * Pause handling: Escape (27) or Enter (13) inverts Paused with ~ and shows the PAUSE label only
 * while Paused is nonzero, and minimizing forces the pause on. DoKeys only clears a pending
 * SkipKeys, and DropCharge does nothing.
 */
#include "core/ship.hpp"

#include "core/game.hpp"

void DoKeys(Game& g) {
    if (g.SkipKeys) {
        g.SkipKeys = kFalse;
        return;
    }
}

void DropCharge(Game&) {}

void Form_KeyPress(Game& g, int keyAscii) {
    if (keyAscii != 27 && keyAscii != 13) return;
    g.Paused = static_cast<int16_t>(~g.Paused);
    g.ui.Label1.Caption = "PAUSE";
    g.ui.Label1.Visible = g.Paused ? kTrue : kFalse;
}

void MinimizePause(Game& g) {
    g.ui.Label1.Caption = "PAUSE";
    g.ui.Label1.Visible = kTrue;
    g.Paused = kTrue;
}
