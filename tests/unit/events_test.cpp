// The main window's timers as the yield fires them.
#include <gtest/gtest.h>

#include "runtime/events.hpp"
#include "test_support.hpp"

// The clock may jump past several intervals at once (a long frame, a machine woken from sleep): a
// late timer fires once, and its next tick comes a full interval after now. Missed ticks are not
// made up.
TEST(Timers, ALateTimerFiresOnceAndNextAFullIntervalAfterNow) {
    TestGame t;
    Game& g = t.g();
    SetTimerEnabled(g, g.ui.Timer4, false);
    SetTimerEnabled(g, g.ui.Timer4, true);  // due at 500
    t.sim->tick = 1750;                     // three intervals and a half later
    Yield(g);
    EXPECT_EQ(g.LoadTicks, 1);
    EXPECT_EQ(g.ui.Timer4.Due, 2250);
    Yield(g);
    EXPECT_EQ(g.LoadTicks, 1) << "a missed tick was made up";
}
