// Yield and the timers' switch, defined here so the rules that call them need no layer above.
#include "state/events.hpp"

#include <cstdio>
#include <cstdlib>

#include "platform/platform.hpp"
#include "state/game.hpp"

void Yield(Game& g) {
    if (!g.serveWindows) {
        // A game nobody connected to the window system cannot serve a yield: a program fault.
        std::fprintf(stderr, "tidebreaker: Yield on a game whose windows are not connected (ConnectWindows)\n");
        std::abort();
    }
    g.serveWindows(g);
}

void SetTimerEnabled(Game& g, Timer& t, bool on) {
    if (on && !t.Enabled) t.Due = g.platform->Tick() + t.Interval;
    t.Enabled = on ? kTrue : kFalse;
}

int64_t NextTimerDue(Game& g) {
    int64_t next = -1;
    for (Timer* t : g.ui.Timers())
        if (t->Enabled && (next < 0 || t->Due < next)) next = t->Due;
    return next;
}
