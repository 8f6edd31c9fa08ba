// Events, timers and waiting: the yield that serves the window system, and the sleeps between.
#pragma once

#include <cstdint>

#include "state/events.hpp"

struct Game;

// Thrown to abandon the frame loop's run in progress; the program's driver starts a fresh run.
struct LoopRestart {};
// Thrown to end the program from wherever it waits; the driver returns `status`.
struct ProgramExit {
    int status = 0;
};

// What Yield does once the windows are connected: pending events to their handlers, due timers
// (Timer1..Timer4, each at most once), then the latest finished images to the screen.
MAY_NOT_RETURN void ServeWindows(Game& g);
// Sleeps until `until` (a tick; < 0 for no limit), the next timer due, or an event: never spins.
// The simulated platform's driver may end the program from inside the wait.
MAY_NOT_RETURN void WaitForWork(Game& g, int64_t until);
