// Serving a yield (events to their handlers, due timers, the latest images) and the waits between.
#include "runtime/events.hpp"

#include "platform/platform.hpp"
#include "render/render.hpp"
#include "runtime/screens.hpp"
#include "state/game.hpp"

namespace {

MAY_NOT_RETURN void FireDueTimers(Game& g) {
    for (Timer* t : g.ui.Timers()) {
        int64_t now = g.platform->Tick();
        if (!t->Enabled || now < t->Due) continue;
        // Late ticks are not made up: the next one comes a full interval later.
        t->Due += t->Interval;
        if (t->Due <= now) t->Due = now + t->Interval;
        if (t->OnTimer) t->OnTimer(g);
    }
}

}  // namespace

void ServeWindows(Game& g) {
    InputEvent ev;
    while (g.platform->NextEvent(ev)) DispatchEvent(g, ev);
    FireDueTimers(g);
    PresentWindows(g);
}

void WaitForWork(Game& g, int64_t until) {
    int64_t next = NextTimerDue(g);
    if (next >= 0 && (until < 0 || next < until)) until = next;
    g.platform->WaitUntil(until);
}
