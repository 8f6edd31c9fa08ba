// Events, timers and waiting: the yield that serves the window system, and the sleeps between.
#pragma once

#include <cstdint>

#include "state/controls.hpp"

struct Game;

// Thrown to abandon the frame loop's run in progress; the program's driver starts a fresh run.
struct LoopRestart {};
// Thrown to end the program from wherever it waits; the driver returns `status`.
struct ProgramExit { int status = 0; };

// Delivers pending window events to their handlers, fires due timers (Timer1..Timer4, each at
// most once), and shows the latest finished images.
void Yield(Game& g);
// Sleeps until `until` (a tick; < 0 for no limit), the next timer due, or an event: never spins.
void WaitForWork(Game& g, int64_t until);
// Enables or disables a timer; enabling restarts its interval from now.
void SetTimerEnabled(Game& g, Timer& t, bool on);
// The earliest due tick of the enabled timers, or -1 when none is enabled.
int64_t NextTimerDue(Game& g);
