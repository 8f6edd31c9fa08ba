// Composition of one frame of play: status displays, the three layers, and the finished playfield.
#include <string>

#include "base/numbers.hpp"
#include "render/render.hpp"
#include "state/game.hpp"

namespace {

// A whole picture from its top-left corner to (x, y).
void Stamp(Surface& dest, const Surface& pic, int x, int y, uint32_t rop) {
    BitBlt(dest, x, y, pic.Width, pic.Height, pic, 0, 0, rop);
}

// A sprite through the mask layer `layer`: the mask there and on the colour layer, then the colours.
void DrawThrough(Game& g, Surface& layer, const Surface& colour, const Surface& mask, int x, int y) {
    Stamp(layer, mask, x, y, SRCAND);
    Stamp(g.Pic1, mask, x, y, SRCAND);
    Stamp(g.Pic1, colour, x, y, SRCPAINT);
}

// A bar's width in twips: part / whole of the full width, in double precision, halves to even.
int32_t BarTwips(int16_t part, int16_t whole, int32_t full) {
    // Only before a game has set the full value could it be 0: show an empty bar, not a crash.
    if (whole <= 0) return 0;
    return static_cast<int32_t>(RoundHalfEven(static_cast<double>(part) / static_cast<double>(whole) * full));
}

}  // namespace

void PaintBoard(Game& g) {
    Sprites& s = g.sprites;
    MainWindow& ui = g.ui;

    Cls(g.Pic1);
    Cls(g.Pic2);
    Cls(g.Pic3);
    Cls(g.MainBoard);

    ui.lblScore.Caption = std::to_string(g.Score);
    ui.sLife.Width = BarTwips(g.ShipLife, g.ShipMaxLife, 890);

    for (int i = 0; i < g.Ammo; ++i) {
        Stamp(g.MainBoard, s.PicMineM, 28 + 7 * i, 5, SRCAND);
        Stamp(g.MainBoard, s.PicMine, 28 + 7 * i, 5, SRCPAINT);
    }

    if (g.BossActive) {
        ui.Picture4.Visible = kTrue;
        ui.sBoss.Width = BarTwips(g.BossLife, g.BossMaxLife, 1845);
    }

    // The colour layer is still empty, so the ship needs no cut there.
    if (g.ShipDir == 1) {
        Stamp(g.Pic2, s.PicShipM, g.ShipX, g.ShipY, SRCAND);
        Stamp(g.Pic1, s.PicShip, g.ShipX, g.ShipY, SRCPAINT);
    } else if (g.ShipDir == 2) {
        Stamp(g.Pic2, s.PicShip2M, g.ShipX, g.ShipY, SRCAND);
        Stamp(g.Pic1, s.PicShip2, g.ShipX, g.ShipY, SRCPAINT);
    }

    for (const BombRec& b : g.Bombs.rec)
        if (b.Active) Box(g.Pic3, b.X, b.Y, 1, 1, 0);
    // On screen the sea keeps only its red component under a shot.
    for (const BossShotRec& b : g.BossShots.rec)
        if (b.Active) Box(g.Pic3, b.X, b.Y, 1, 2, 255);
    for (const ChargeRec& c : g.Charges.rec)
        if (c.Active) DrawThrough(g, g.Pic3, s.PicMine, s.PicMineM, c.X, c.Y);
    for (const PlaneRec& p : g.Planes.rec) {
        if (!p.Active) continue;
        if (p.Dir == 1) DrawThrough(g, g.Pic3, s.PicPlane1, s.PicPlane1M, p.X, p.Y);
        else DrawThrough(g, g.Pic3, s.PicPlane2, s.PicPlane2M, p.X, p.Y);
    }
    // A sinking submarine no longer takes hits: it goes to the mask layer, not the collision map.
    for (const SubRec& u : g.Subs.rec) {
        if (!u.Active) continue;
        const bool left = u.Dir == 1;
        if (u.Sinking)
            DrawThrough(g, g.Pic3, left ? s.PicCrash1 : s.PicCrash2, left ? s.PicCrash1M : s.PicCrash2M, u.X, u.Y);
        else DrawThrough(g, g.Pic2, left ? s.PicSub1 : s.PicSub2, left ? s.PicSub1M : s.PicSub2M, u.X, u.Y);
    }
    if (g.BossActive) DrawThrough(g, g.Pic2, s.PicBoss, s.PicBossM, g.BossX, g.BossY);

    // Explosions add their colours to what lies beneath: no cut on the colour layer.
    for (const BlastRec& b : g.Blasts.rec) {
        if (!b.Active) continue;
        const int k = b.Frame / 3;
        if (k < 0 || k >= static_cast<int>(s.PicExp.size())) continue;  // no such stage to draw
        Stamp(g.Pic3, s.PicExpM[static_cast<size_t>(k)], b.X, b.Y, SRCAND);
        Stamp(g.Pic1, s.PicExp[static_cast<size_t>(k)], b.X, b.Y, SRCPAINT);
    }

    for (const PopupRec& p : g.Popups.rec) {
        if (!p.Life) continue;
        Cls(g.PicSign);
        Cls(g.PicSignM);
        PrintNumber(g, g.PicSign, p.Value);
        PrintNumber(g, g.PicSignM, p.Value);
        DrawThrough(g, g.Pic3, g.PicSign, g.PicSignM, p.X, p.Y);
    }

    // Pic2 AND, then Pic3 AND, then Pic1 OR, over (0, 0)-(399, 359): one pass gives the same pixels.
    CombineLayers(g.MainBoard, g.Pic2, g.Pic3, g.Pic1);
    ++g.boardVersion;
}
