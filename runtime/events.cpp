#include "runtime/events.hpp"

#include "runtime/frame_loop.hpp"
#include "state/game.hpp"
#include "missions/missions.hpp"
#include "platform/platform.hpp"
#include "render/render.hpp"
#include "runtime/screens.hpp"

namespace {

void FireDueTimers(Game& g) {
    struct Entry { Timer* timer; void (*handler)(Game&); };
    const Entry entries[] = {{&g.ui.Timer1, Timer1_Timer},
                             {&g.ui.Timer2, Timer2_Timer},
                             {&g.ui.Timer3, Timer3_Timer},
                             {&g.ui.Timer4, Timer4_Timer}};
    for (const Entry& e : entries) {
        int64_t now = g.platform->Tick();
        Timer& t = *e.timer;
        if (!t.Enabled || now < t.Due) continue;
        // Late ticks are not made up: the next one comes a full interval later.
        t.Due += t.Interval;
        if (t.Due <= now) t.Due = now + t.Interval;
        e.handler(g);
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
