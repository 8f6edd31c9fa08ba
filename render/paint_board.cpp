// Composition of one frame of play: status displays, the three layers, and the finished playfield.
#include <algorithm>
#include <string>
#include <vector>

#include "base/numbers.hpp"
#include "render/render.hpp"
#include "state/game.hpp"

namespace {

// A whole picture from its top-left corner to (x, y), its tiles noted in `drawn`.
void Stamp(Surface& dest, const Surface& pic, int x, int y, uint32_t rop, Damage& drawn) {
    BitBlt(dest, x, y, pic.Width, pic.Height, pic, 0, 0, rop);
    drawn.Add(x, y, x + pic.Width, y + pic.Height);
}

// A sprite through the mask layer `layer`: the mask there and on the colour layer, then the colours.
void DrawThrough(Game& g, Surface& layer, const Surface& colour, const Surface& mask, int x, int y, Damage& drawn) {
    Stamp(layer, mask, x, y, SRCAND, drawn);
    Stamp(g.Pic1, mask, x, y, SRCAND, drawn);
    Stamp(g.Pic1, colour, x, y, SRCPAINT, drawn);
}

// A box with corners (x, y) and (x + dx, y + dy), as Box draws it.
void DrawBox(Surface& s, int x, int y, int dx, int dy, uint32_t colour, Damage& drawn) {
    Box(s, x, y, dx, dy, colour);
    drawn.Add(std::min(x, x + dx), std::min(y, y + dy), std::max(x, x + dx) + 1, std::max(y, y + dy) + 1);
}

// A bar's width in twips: part / whole of the full width, in double precision, halves to even.
int32_t BarTwips(int16_t part, int16_t whole, int32_t full) {
    // Only before a game has set the full value could it be 0: show an empty bar, not a crash.
    if (whole <= 0) return 0;
    return static_cast<int32_t>(RoundHalfEven(static_cast<double>(part) / static_cast<double>(whole) * full));
}

}  // namespace

// A frame clears only where the last one drew: the layers outside those tiles are still clear and
// the playfield there is still its background. Pixel for pixel, the same as clearing everything.
void PaintBoard(Game& g) {
    Sprites& s = g.sprites;
    MainWindow& ui = g.ui;
    PainterState& p = g.painter;
    const PixelRect layers{0, 0, g.Pic1.Width, g.Pic1.Height};
    const bool whole = !p.boardKnown || p.boardBack != g.MainBoard.BackPicture;

    if (whole) {
        Cls(g.Pic1);
        Cls(g.Pic2);
        Cls(g.Pic3);
    } else {
        for (const PixelRect& r : p.boardDrawn.Rects(layers.x1, layers.y1)) {
            ClsArea(g.Pic1, r);
            ClsArea(g.Pic2, r);
            ClsArea(g.Pic3, r);
        }
    }
    // Each surface's text position as a clear leaves it, wherever the clears reach.
    for (Surface* layer : {&g.Pic1, &g.Pic2, &g.Pic3, &g.MainBoard}) layer->CurrentX = layer->CurrentY = 0;
    Damage drawn;

    ui.lblScore.Caption = std::to_string(g.Score);
    ui.sLife.Width = BarTwips(g.ShipLife, g.ShipMaxLife, 890);

    if (g.BossActive) {
        ui.Picture4.Visible = kTrue;
        ui.sBoss.Width = BarTwips(g.BossLife, g.BossMaxLife, 1845);
    }

    // The colour layer is still empty, so the ship needs no cut there.
    if (g.ShipDir == 1) {
        Stamp(g.Pic2, s.PicShipM, g.ShipX, g.ShipY, SRCAND, drawn);
        Stamp(g.Pic1, s.PicShip, g.ShipX, g.ShipY, SRCPAINT, drawn);
    } else if (g.ShipDir == 2) {
        Stamp(g.Pic2, s.PicShip2M, g.ShipX, g.ShipY, SRCAND, drawn);
        Stamp(g.Pic1, s.PicShip2, g.ShipX, g.ShipY, SRCPAINT, drawn);
    }

    for (const BombRec& b : g.Bombs.rec)
        if (b.Active) DrawBox(g.Pic3, b.X, b.Y, 1, 1, 0, drawn);
    // On screen the sea keeps only its red component under a shot.
    for (const BossShotRec& b : g.BossShots.rec)
        if (b.Active) DrawBox(g.Pic3, b.X, b.Y, 1, 2, 255, drawn);
    for (const ChargeRec& c : g.Charges.rec)
        if (c.Active) DrawThrough(g, g.Pic3, s.PicMine, s.PicMineM, c.X, c.Y, drawn);
    for (const PlaneRec& pl : g.Planes.rec) {
        if (!pl.Active) continue;
        if (pl.Dir == 1) DrawThrough(g, g.Pic3, s.PicPlane1, s.PicPlane1M, pl.X, pl.Y, drawn);
        else DrawThrough(g, g.Pic3, s.PicPlane2, s.PicPlane2M, pl.X, pl.Y, drawn);
    }
    // A sinking submarine no longer takes hits: it goes to the mask layer, not the collision map.
    for (const SubRec& u : g.Subs.rec) {
        if (!u.Active) continue;
        const bool left = u.Dir == 1;
        if (u.Sinking)
            DrawThrough(g, g.Pic3, left ? s.PicCrash1 : s.PicCrash2, left ? s.PicCrash1M : s.PicCrash2M, u.X, u.Y,
                        drawn);
        else DrawThrough(g, g.Pic2, left ? s.PicSub1 : s.PicSub2, left ? s.PicSub1M : s.PicSub2M, u.X, u.Y, drawn);
    }
    if (g.BossActive) DrawThrough(g, g.Pic2, s.PicBoss, s.PicBossM, g.BossX, g.BossY, drawn);

    // Explosions add their colours to what lies beneath: no cut on the colour layer.
    for (const BlastRec& b : g.Blasts.rec) {
        if (!b.Active) continue;
        const int k = b.Frame / 3;
        if (k < 0 || k >= static_cast<int>(s.PicExp.size())) continue;  // no such stage to draw
        Stamp(g.Pic3, s.PicExpM[static_cast<size_t>(k)], b.X, b.Y, SRCAND, drawn);
        Stamp(g.Pic1, s.PicExp[static_cast<size_t>(k)], b.X, b.Y, SRCPAINT, drawn);
    }

    for (const PopupRec& pu : g.Popups.rec) {
        if (!pu.Life) continue;
        Cls(g.PicSign);
        Cls(g.PicSignM);
        PrintNumber(g, g.PicSign, pu.Value);
        PrintNumber(g, g.PicSignM, pu.Value);
        DrawThrough(g, g.Pic3, g.PicSign, g.PicSignM, pu.X, pu.Y, drawn);
    }

    // The ammo display goes straight onto the playfield before the layers are combined over it.
    const PixelRect ammo{28, 5, 28 + 7 * (g.Ammo - 1) + s.PicMine.Width, 5 + s.PicMine.Height};
    auto stampAmmo = [&] {
        Damage unused;
        for (int i = 0; i < g.Ammo; ++i) {
            Stamp(g.MainBoard, s.PicMineM, 28 + 7 * i, 5, SRCAND, unused);
            Stamp(g.MainBoard, s.PicMine, 28 + 7 * i, 5, SRCPAINT, unused);
        }
    };
    if (g.Ammo > 0) drawn.Add(ammo.x0, ammo.y0, ammo.x1, ammo.y1);
    Damage changed = drawn;
    changed.Add(p.boardDrawn);
    if (whole) {
        Cls(g.MainBoard);
        stampAmmo();
        // Pic2 AND, then Pic3 AND, then Pic1 OR, over (0, 0)-(399, 359): one pass gives the same pixels.
        CombineLayers(g.MainBoard, g.Pic2, g.Pic3, g.Pic1);
    } else {
        // Back to the background and combined in one pass where this frame or the last one drew;
        // the ammo's few pixels are then done again in order: background, icons, layers.
        for (const PixelRect& r : changed.Rects(layers.x1, layers.y1))
            ClsAndCombineLayers(g.MainBoard, g.Pic2, g.Pic3, g.Pic1, r);
        if (g.Ammo > 0) {
            ClsArea(g.MainBoard, ammo);
            stampAmmo();
            CombineLayers(g.MainBoard, g.Pic2, g.Pic3, g.Pic1, ammo);
        }
    }
    ++g.boardVersion;

    p.boardDrawn = drawn;
    p.boardBack = g.MainBoard.BackPicture;
    p.boardKnown = true;
    p.boardVersion = g.boardVersion;
    if (whole) p.boardChangedAll = true;
    else p.boardChanged.Add(changed);
}
