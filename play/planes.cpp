// Planes and their bombs.
#include "play/traffic.hpp"
#include "state/game.hpp"

void SpawnPlane(Game& g) {
    if (g.PlaneCount == g.Planes.Size) return;
    ReseedRandom(g);
    if (static_cast<double>(NextRandom(g)) * 130.0 >= 20.0) return;
    ++g.PlaneCount;

    PlaneRec& p = g.Planes(LowestFreeOrLast(g.Planes));
    p.Active = kTrue;
    if (Int(2.0 * static_cast<double>(NextRandom(g)) + 1.0) == 1) {
        p.X = -31;
        p.Dir = 2;
    } else {
        p.X = 385;
        p.Dir = 1;
    }
    p.Y = static_cast<int16_t>(Int(static_cast<double>(NextRandom(g)) * 35.0) + 15);
    p.Speed = 4;
    p.PassStarted = kFalse;
    p.BombsLeft = 0;
}

void MovePlanes(Game& g) {
    for (int i = 1; i <= g.Planes.Size; ++i) {
        PlaneRec& p = g.Planes(i);
        if (p.Active == 0) continue;
        if (p.Dir == 2) p.X = static_cast<int16_t>(p.X + p.Speed);
        else if (p.Dir == 1) p.X = static_cast<int16_t>(p.X - p.Speed);
        if (p.X < -31 || p.X > 402) {
            p = PlaneRec{};
            --g.PlaneCount;
        }
    }
}

void ReleaseBombs(Game& g) {
    for (int i = 1; i <= g.Planes.Size; ++i) {
        PlaneRec& p = g.Planes(i);
        if (p.Active == 0) continue;
        if (p.BombsLeft <= 0) {
            // One pass per plane, begun the first time its left edge is strictly over the ship.
            if (p.PassStarted || !(g.ShipX < p.X && p.X < g.ShipX + 53)) continue;
            ReseedRandom(g);
            p.BombsLeft = static_cast<int16_t>(Int(static_cast<double>(NextRandom(g)) * 7.0 + 3.0));
            p.PassStarted = kTrue;
        }
        // The throttle: past 30 it starts over and this frame's releases stop here.
        if (g.BombCount > 30) {
            g.BombCount = 1;
            return;
        }
        ++g.BombCount;
        --p.BombsLeft;
        BombRec& bomb = g.Bombs(LowestFreeOrLast(g.Bombs));
        bomb.Active = kTrue;
        bomb.Drift = Fixed::FromInt(p.Dir == 1 ? -p.Speed : p.Speed);
        bomb.X = static_cast<int16_t>(p.Dir == 1 ? p.X + 20 : p.X + 4);
        bomb.Y = static_cast<int16_t>(p.Y + 14);
    }
}

void BombStep(Game& g, int index) {
    BombRec& b = g.Bombs(index);
    if (b.Active == 0) return;
    // The bomb keeps nine tenths of its drift each frame; the fraction of X is not kept.
    Fixed d = Fixed::FromDouble(b.Drift.ToDouble() * 0.1);
    b.Drift = b.Drift - d;
    b.X = static_cast<int16_t>((Fixed::FromInt(b.X) + b.Drift).Rounded());
    b.Y = static_cast<int16_t>(b.Y + 2);
    BombShipTest(g, index);
    // A bomb that hit is already freed (Y 0) and, on purpose, not counted off.
    BombRec& after = g.Bombs(index);
    if (after.Y >= 117) {
        after = BombRec{};
        --g.BombCount;
    }
}
