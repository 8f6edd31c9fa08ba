#include "runtime/frame_loop.hpp"

#include "platform/platform.hpp"
#include "play/boss.hpp"
#include "play/ship.hpp"
#include "play/traffic.hpp"
#include "render/render.hpp"
#include "runtime/events.hpp"
#include "runtime/screens.hpp"
#include "state/game.hpp"

void Addammo(Game& g) {
    if (g.Ammo != 7) g.Ammo = static_cast<int16_t>(g.Ammo + 1);
}

void Timer1_Timer(Game& g) {
    SetTimerEnabled(g, g.ui.Timer1, false);
    MainLoop(g);
}

void MainLoop(Game&) { throw LoopRestart{}; }

bool FrameLoopHeld(const Game& g) { return g.Paused != 0 || PlayfieldCovered(g.ui); }

void RunFrameSteps(Game& g) {
    DoKeys(g);
    CheckBossArrival(g);
    MoveChargesAndBombs(g);
    MoveSubs(g);
    BossStep(g);
    MovePlanes(g);
    AdvanceBlasts(g);
    ReleaseBombs(g);
    AdvancePopups(g);
    PaintBoard(g);
}

namespace {

// One run of the frame loop. Never returns: it ends by an exception when a new run starts or the
// program ends.
[[noreturn]] void RunFrames(Game& g) {
    LoopState& L = g.loop;
    L.FrameDeadline = 0;
    L.AmmoTick = 0;
    L.SpawnTick = 0;
    for (;;) {
        // Hold: always one yield per frame, then sleep between yields while held.
        Yield(g);
        while (FrameLoopHeld(g)) {
            WaitForWork(g, -1);
            Yield(g);
        }
        // Pacing: the frame starts once the tick has passed the deadline.
        while (g.platform->Tick() <= L.FrameDeadline) {
            WaitForWork(g, L.FrameDeadline + 1);
            Yield(g);
        }
        // A hold that came during the wait (Esc, a mission change) holds before this frame.
        if (FrameLoopHeld(g)) continue;
        L.frameStartTick = g.platform->Tick();
        L.FrameDeadline = L.frameStartTick + 28;
        ++L.frames;

        if (L.AmmoTick == 40) {
            Addammo(g);
            L.AmmoTick = 0;
        } else {
            ++L.AmmoTick;
        }
        if (L.SpawnTick == 15) {
            SpawnSub(g);
            SpawnPlane(g);
            L.SpawnTick = 0;
        } else {
            ++L.SpawnTick;
        }

        RunFrameSteps(g);
    }
}

}  // namespace

int RunProgram(Game& g) {
    bool loaded = false;
    for (;;) {
        try {
            if (!loaded) {
                loaded = true;
                Form_Load(g);
            }
            for (;;) {
                if (g.loop.runRequested) {
                    g.loop.runRequested = false;
                    RunFrames(g);
                }
                // Before the first mission start: a plain event loop.
                Yield(g);
                WaitForWork(g, -1);
            }
        } catch (const LoopRestart&) {
            // A new run, asked for in the middle of the last one or during the start-up: it begins
            // here, with the start-up over and nothing of the old run left on the stack.
            g.loop.runRequested = true;
        } catch (const ProgramExit& e) { return e.status; }
    }
}
