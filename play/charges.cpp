// Depth charges: their sinking and the strike test against the collision map.
#include "play/boss.hpp"
#include "play/traffic.hpp"
#include "render/render.hpp"
#include "state/game.hpp"

namespace {
constexpr int32_t kWhite = 16777215;
constexpr int32_t kOutside = -1;
}  // namespace

void MoveChargesAndBombs(Game& g) {
    // Charge i and then bomb i, through both tables at once.
    static_assert(decltype(Game::Charges)::Size == decltype(Game::Bombs)::Size);
    for (int i = 1; i <= g.Charges.Size; ++i) {
        if (g.Charges(i).Active) {
            // 1.8 px rounded onto an integer Y: always 2.
            g.Charges(i).Y = static_cast<int16_t>(RoundHalfEven(g.Charges(i).Y + 1.8));
            ChargeStrikeTest(g, i);
            // An exploded charge is already freed (Y 0), so it is not counted off twice.
            ChargeRec& c = g.Charges(i);
            if (c.Y >= 360) {
                c = ChargeRec{};
                --g.ChargeCount;
            }
        }
        BombStep(g, i);
    }
}

void ChargeStrikeTest(Game& g, int index) {
    const int x = g.Charges(index).X, y = g.Charges(index).Y;
    // All four corners are read before any is looked at; 2..4 lie one pixel past the sprite.
    const int cx[4] = {x, x + 6, x + 6, x};
    const int cy[4] = {y, y, y + 6, y + 6};
    int32_t reading[4];
    for (int k = 0; k < 4; ++k) reading[k] = GetPixel(g.Pic2, cx[k], cy[k]);

    for (int k = 0; k < 4; ++k) {
        if (reading[k] == kWhite || reading[k] == kOutside) continue;
        const int px = cx[k], py = cy[k];
        // The map only says something is there; the boxes (one pixel larger than the sprites) say who.
        if (g.BossActive && g.BossX <= px && px <= g.BossX + 70 && g.BossY <= py && py <= g.BossY + 34) BossHit(g);
        for (int s = 1; s <= g.Subs.Size; ++s) {
            const SubRec& sub = g.Subs(s);
            if (sub.X <= px && px <= sub.X + 36 && sub.Y <= py && py <= sub.Y + 10) SinkSub(g, s);
        }
        // StartBlast yields to the window system; whatever ran there, this charge is spent.
        StartBlast(g, x, y);
        g.Charges(index) = ChargeRec{};
        --g.ChargeCount;
        return;
    }
}
