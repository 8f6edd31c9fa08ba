// What the rules of play may ask of the window system without knowing who serves it: a yield, and
// switching a timer. The runtime serves the yield through `Game::serveWindows` (ConnectWindows).
#pragma once

#include <cstdint>

#include "base/may_not_return.hpp"
#include "state/controls.hpp"

struct Game;

// Delivers pending window events to their handlers, fires due timers (Timer1..Timer4, each at
// most once), and shows the latest finished images. A handler run here may start a new run of the
// frame loop or end the program: then the stack unwinds from here and Yield does not return.
MAY_NOT_RETURN void Yield(Game& g);
// Enables or disables a timer; enabling restarts its interval from now.
void SetTimerEnabled(Game& g, Timer& t, bool on);
// The earliest due tick of the enabled timers, or -1 when none is enabled.
int64_t NextTimerDue(Game& g);
