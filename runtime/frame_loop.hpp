// The frame loop and the program's driver.
#pragma once

#include "base/may_not_return.hpp"

struct Game;

// Tick of Timer1: disables it and starts a fresh run of the frame loop.
[[noreturn]] void Timer1_Timer(Game& g);
// Starts a run of the frame loop, abandoning the run in progress at once (it unwinds to the
// driver, which then begins the new run). Does not return.
[[noreturn]] void MainLoop(Game& g);
// True while no frame may run: the game is paused, or a screen covers the playfield (a game that
// is over or between missions must not play on unseen, whatever the pause key did).
bool FrameLoopHeld(const Game& g);
// One charge back into the hold, up to 7.
void Addammo(Game& g);
// The frame's steps in their fixed order, from the keyboard to the composition.
MAY_NOT_RETURN void RunFrameSteps(Game& g);
// Runs the program: start-up, then idles in a plain event loop until a run of the frame loop is
// requested; returns the exit status when the program ends. Every unwinding stops here.
int RunProgram(Game& g);
