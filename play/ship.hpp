// The player's ship: keyboard step, depth-charge release, pause toggle.
#pragma once

struct Game;

// One keyboard step; called once per frame by the frame loop.
void DoKeys(Game& g);
// One release attempt; called only by DoKeys.
void DropCharge(Game& g);
// The main window's key-press handler: Esc and Enter toggle the pause on every screen.
void Form_KeyPress(Game& g, int keyAscii);
// Pauses when the window has just been minimized.
void MinimizePause(Game& g);
