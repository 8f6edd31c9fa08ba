#include "runtime/windows.hpp"

#include "runtime/events.hpp"
#include "state/game.hpp"

void ConnectWindows(Game& g) { g.serveWindows = ServeWindows; }
