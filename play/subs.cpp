// Submarines: spawn, per-frame move and sinking, and the hit that sinks one.
#include "play/traffic.hpp"
#include "state/game.hpp"

void SpawnSub(Game& g) {
    if (g.SubCount == g.Subs.Size || g.BossActive) return;
    ReseedRandom(g);
    // The fuller the sea, the rarer a new submarine.
    if (static_cast<double>(NextRandom(g)) * 130.0 >= 32 - g.SubCount) return;
    ++g.SubCount;

    // The last record is taken whatever it holds when all the others are busy.
    SubRec& s = g.Subs(LowestFreeOrLast(g.Subs));
    s.Active = kTrue;

    if (Int(2.0 * static_cast<double>(NextRandom(g)) + 1.0) == 1) {
        s.X = -38;
        s.Dir = 2;
    } else {
        s.X = 402;
        s.Dir = 1;
    }
    s.Y = static_cast<int16_t>(Int(static_cast<double>(NextRandom(g)) * 200.0 + 130.0));

    ReseedRandom(g);
    int64_t f = Int(static_cast<double>(NextRandom(g)) * 100.0 + 1.0);
    if (f >= 80 && f <= 100) s.Speed = 3;
    else if (f >= 50 && f <= 80) s.Speed = 2;
    else s.Speed = 1;

    // Deeper and faster pays more: Y * Speed / 4, ties to even.
    s.Points = static_cast<int16_t>(RoundHalfEven((s.Y / 8.0) * (s.Speed * 2.0)));
    s.Sinking = 0;
}

void MoveSubs(Game& g) {
    for (int i = 1; i <= g.Subs.Size; ++i) {
        SubRec& s = g.Subs(i);
        if (s.Active == 0) continue;
        int step = s.Dir == 2 ? s.Speed : (s.Dir == 1 ? -s.Speed : 0);
        if (s.Sinking != 0) {
            // A sinking submarine goes straight down; it was already counted off when hit.
            ++s.Sinking;
            s.Y = static_cast<int16_t>(s.Y + 3);
            if (s.Sinking >= 10) s = SubRec{};
        } else {
            s.X = static_cast<int16_t>(s.X + step);
        }
        if (s.X < -38 || s.X > 402) {
            s = SubRec{};
            --g.SubCount;
        }
    }
}

void SinkSub(Game& g, int index) {
    SubRec& s = g.Subs(index);
    if (s.Active == 0) return;
    g.Score += s.Points;
    StartPopup(g, s.Points, s.X, s.Y);
    s.Points = 0;
    s.Speed = 0;
    s.Sinking = 1;  // stays Active until the sinking animation ends
    ++g.SubsSunk;
    --g.SubCount;
    g.SubJustSunk = kTrue;
}
