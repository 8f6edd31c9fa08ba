// Explosions and floating score popups.
#include "audio/audio.hpp"
#include "play/traffic.hpp"
#include "state/events.hpp"
#include "state/game.hpp"

void StartBlast(Game& g, int x, int y) {
    PlayEffect(g, "explo");
    Yield(g);
    // Taken after the yield, so a mission change there does not wipe the new explosion.
    BlastRec& b = g.Blasts(LowestFreeOrLast(g.Blasts));
    b.X = static_cast<int16_t>(x - 30);
    b.Y = static_cast<int16_t>(y - 25);
    b.Frame = 0;
    b.Active = kTrue;
}

void AdvanceBlasts(Game& g) {
    for (int i = 1; i <= g.Blasts.Size; ++i) {
        BlastRec& b = g.Blasts(i);
        if (b.Active != kTrue) continue;
        if (b.Frame >= 11) b = BlastRec{};
        else ++b.Frame;
    }
}

void StartPopup(Game& g, int value, int x, int y) {
    // A full table drops the new popup rather than cutting one short.
    for (int i = 1; i <= g.Popups.Size; ++i) {
        PopupRec& p = g.Popups(i);
        if (p.Life != 0) continue;
        p.Value = static_cast<int16_t>(value);
        p.Life = 100;
        p.X = static_cast<int16_t>(x + 10);
        p.Y = static_cast<int16_t>(y);
        return;
    }
}

void AdvancePopups(Game& g) {
    for (int i = 1; i <= g.Popups.Size; ++i) {
        PopupRec& p = g.Popups(i);
        if (p.Life > 0) {
            --p.Life;
            p.Y = static_cast<int16_t>(p.Y - 1);
            // Wobble through four positions; remainder 2 would stand still, so it is stepped off first.
            // The remainder takes the sign of X, so a negative X slides left instead.
            if (p.X % 5 == 2) p.X = static_cast<int16_t>(p.X + 1);
            p.X = static_cast<int16_t>(p.X - 2 + p.X % 5);
        } else {
            p.Value = 0;
            p.X = 0;
            p.Y = 0;
        }
    }
}
