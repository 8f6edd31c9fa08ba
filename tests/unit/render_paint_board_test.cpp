// One frame's composition: the finished playfield, the collision map, the status displays.
#include <gtest/gtest.h>

#include <string>

#include "test_support.hpp"

namespace {

// Each test builds its own game with the sprites loaded. A failed load is recorded but does not
// stop the test, and life starts at 20 of 20.
struct PaintedGame : TestGame {
    PaintedGame() {
        std::string error;
        if (!LoadSprites(g(), error)) ADD_FAILURE() << error;
        g().ShipMaxLife = 20;
        g().ShipLife = 20;
    }
};

// True when the w x h block of `s` at (x, y) equals `pic` pixel for pixel.
bool BlockEquals(const Surface& s, int x, int y, const Surface& pic) {
    // The block is the size of pic, and each pic pixel is cast to int32_t to match GetPixel's
    // result.
    for (int py = 0; py < pic.Height; ++py)
        for (int px = 0; px < pic.Width; ++px)
            if (GetPixel(s, x + px, y + py) != static_cast<int32_t>(pic.At(px, py))) return false;
    return true;
}

// An empty surface has no pixel that could differ, so it counts as all one colour.
bool AllPixels(const Surface& s, uint32_t colour) {
    for (uint32_t p : s.Pixels)
        if (p != colour) return false;
    return true;
}

// A busy frame where sprites overlap: every kind of entity, sinking and afloat submarines.
void FillBusyState(Game& g) {
    g.ShipDir = 1;
    g.ShipX = 120;
    g.ShipY = 104;
    g.Bombs(1) = {130, 60, kTrue, {}};
    // Its 2 x 2 dot covers the last corner of the 400 x 360 layers, columns 398..399 of rows
    // 358..359.
    g.Bombs(30) = {398, 358, kTrue, {}};
    // The shot covers columns 200..201 of rows 250..252, which the dots test reads back.
    g.BossShots(5) = {200, 250, kTrue};
    g.Charges(2) = {62, 202, kTrue};  // in front of submarine 1
    g.Planes(1) = {40, 30, kTrue, 1, 2, 0, 0};
    g.Planes(2) = {380, 40, kTrue, 2, 2, 0, 0};  // partly outside the layers
    g.Subs(1) = {60, 200, kTrue, 50, 1, 2, 0};
    g.Subs(2) = {150, 240, kTrue, 50, 2, 2, 0};
    // Because it is sinking, it is left out of the collision map that the collision test expects.
    g.Subs(3) = {250, 150, kTrue, 50, 1, 2, 4};  // sinking
    g.BossActive = kTrue;
    g.BossLife = 5;
    g.BossMaxLife = 10;
    g.BossX = 300;
    g.BossY = 300;
    // Frame 7 is stage 7 / 3 = 2, so this blast shows PicExp[2].
    g.Blasts(1) = {40, 180, kTrue, 7};  // over submarine 1
    g.Popups(1) = {1000, 200, 60, 9};
}

// A frame clears and combines only where it or the last frame drew: over a long run of frames, with
// sprites coming, going and crossing the edges and the background changing now and then, every
// layer and the playfield equal those of a frame painted from nothing.
TEST(PaintBoard, FrameOverTheLastEqualsFramePaintedWhole) {
    PaintedGame t;
    Game& g = t.g();
    Scatter scatter;
    for (int frame = 0; frame < 300; ++frame) {
        scatter.Frame(g);
        // Frames 49, 99, ..., 299 switch to a background picked by the scatter, six switches in
        // all.
        if (frame % 50 == 49)
            g.MainBoard.BackPicture = UseMissionBackground(g, static_cast<size_t>(scatter.Next(0, 5)));
        PaintBoard(g);
        // The array holds copies of the surfaces as this frame painted them, taken before the
        // second PaintBoard overwrites them.
        const Surface layers[] = {g.Pic1, g.Pic2, g.Pic3, g.MainBoard};
        // With boardKnown cleared, the next PaintBoard paints every layer from nothing instead of
        // only where this or the last frame drew.
        g.painter.boardKnown = false;  // the same frame, painted whole
        PaintBoard(g);
        const Surface* whole[] = {&g.Pic1, &g.Pic2, &g.Pic3, &g.MainBoard};
        for (int i = 0; i < 4; ++i)
            ASSERT_TRUE(layers[i].Pixels == whole[i]->Pixels) << "frame " << frame << ", surface " << i;
    }
}

TEST(PaintBoard, FinishedPlayfieldIsBackgroundAndMasksOrColours) {
    PaintedGame t;
    Game& g = t.g();
    FillBusyState(g);
    // No ammunition means no icons over the top left, so the formula below holds at every pixel of
    // the layers.
    g.Ammo = 0;
    const uint64_t before = g.boardVersion;
    PaintBoard(g);
    EXPECT_GT(g.boardVersion, before);
    const Surface& bg = g.sprites.mission[0];
    for (int y = 0; y < 360; ++y)
        for (int x = 0; x < 400; ++x) {
            // The background is cut by both masks and then the colours are added. Where Pic2 and
            // Pic3 are white 0xFFFFFF the background stays, and where a mask is 0 the pixel is
            // just Pic1's colour.
            const uint32_t want = ((bg.At(x, y) & g.Pic2.At(x, y)) & g.Pic3.At(x, y)) | g.Pic1.At(x, y);
            ASSERT_EQ(g.MainBoard.At(x, y), want) << "at " << x << "," << y;
        }
    // Right of the layers the background shows as it is.
    EXPECT_EQ(g.MainBoard.At(450, 200), bg.At(450, 200));
}

TEST(PaintBoard, CollisionMapHoldsShipSubmarinesAfloatAndBossOnly) {
    PaintedGame t;
    Game& g = t.g();
    FillBusyState(g);
    PaintBoard(g);
    // The expected map starts white and 400 x 360, like the layers, and each solid sprite's mask
    // is ANDed in at its place and size.
    Surface want;
    want.Create(400, 360, 0xFFFFFF);
    const Sprites& s = g.sprites;
    BitBlt(want, 120, 104, 53, 14, s.PicShipM, 0, 0, SRCAND);
    BitBlt(want, 60, 200, 36, 10, s.PicSub1M, 0, 0, SRCAND);
    BitBlt(want, 150, 240, 36, 10, s.PicSub2M, 0, 0, SRCAND);
    BitBlt(want, 300, 300, 70, 34, s.PicBossM, 0, 0, SRCAND);
    // Planes, bombs, shots, the charge, the blast, the popup and sinking submarine 3 must leave no
    // mark on Pic2.
    EXPECT_TRUE(want.Pixels == g.Pic2.Pixels);
}

TEST(PaintBoard, DotsAndOverlapsOnScreen) {
    PaintedGame t;
    Game& g = t.g();
    FillBusyState(g);
    PaintBoard(g);
    const Surface& bg = g.sprites.mission[0];
    const Sprites& s = g.sprites;
    // A bomb is a black 2 x 2 dot; under a shot the sea keeps only its red.
    const int bombPixels[][2] = {{130, 60}, {131, 61}, {398, 358}, {399, 359}};
    for (const auto& p : bombPixels) EXPECT_EQ(GetPixel(g.MainBoard, p[0], p[1]), 0);
    for (int y = 250; y <= 252; ++y)
        for (int x = 200; x <= 201; ++x) EXPECT_EQ(g.MainBoard.At(x, y), bg.At(x, y) & 0xFF);
    // Row 253 lies just below the shot, so the shot is three rows tall.
    EXPECT_NE(g.MainBoard.At(200, 253), bg.At(200, 253) & 0xFF);
    // The charge at (62, 202) hides behind submarine 1 where the submarine is opaque; the blast
    // over it adds its colours to the submarine's.
    int checked = 0;
    for (int y = 202; y < 208; ++y)
        for (int x = 62; x < 68; ++x) {
            // A mask pixel that is not 0 is transparent, and the charge may show there, so only
            // the submarine's opaque pixels are checked.
            if (s.PicSub1M.At(x - 60, y - 200) != 0) continue;
            // The blast at (40, 180) is at stage 2, so its colour comes from PicExp[2] at the
            // offset from that corner.
            const uint32_t blast = s.PicExp[2].At(x - 40, y - 180);
            EXPECT_EQ(g.Pic1.At(x, y), s.PicSub1.At(x - 60, y - 200) | blast);
            ++checked;
        }
    // Makes sure the block held at least one opaque submarine pixel, so the loop did check
    // something.
    EXPECT_GT(checked, 0);
}

TEST(PaintBoard, StatusBarsInTwips) {
    struct Case {
        int16_t life, maxLife, bossLife, bossMax;
        int32_t lifeTwips, bossTwips;
    };
    // The widths are the full width times life over maximum, with halves going to the even side.
    // For example 890 x 19 / 20 = 845.5 gives 846, 1845 x 3 / 12 = 461.25 gives 461, and 1845 x 1
    // / 2 = 922.5 gives 922.
    const Case cases[] = {
        {20, 20, 12, 12, 890, 1845}, {19, 20, 3, 12, 846, 461}, {0, 20, 0, 12, 0, 0}, {10, 20, 1, 2, 445, 922}};
    for (const Case& c : cases) {
        PaintedGame t;
        Game& g = t.g();
        g.ShipLife = c.life;
        g.ShipMaxLife = c.maxLife;
        g.BossActive = kTrue;
        g.BossLife = c.bossLife;
        g.BossMaxLife = c.bossMax;
        // The boss box starts hidden, so the check below sees PaintBoard show it when a boss is
        // active.
        g.ui.Picture4.Visible = kFalse;
        PaintBoard(g);
        EXPECT_EQ(g.ui.sLife.Width, c.lifeTwips) << c.life << " of " << c.maxLife;
        EXPECT_EQ(g.ui.sBoss.Width, c.bossTwips) << c.bossLife << " of " << c.bossMax;
        EXPECT_EQ(g.ui.Picture4.Visible, kTrue);
    }
}

TEST(PaintBoard, NoBossLeavesTheBossBoxAlone) {
    PaintedGame t;
    Game& g = t.g();
    g.ui.Picture4.Visible = kFalse;
    // A marker width: with no boss active, it must come through PaintBoard unchanged.
    g.ui.sBoss.Width = 700;
    g.Score = 123456;
    PaintBoard(g);
    EXPECT_EQ(g.ui.Picture4.Visible, kFalse);
    EXPECT_EQ(g.ui.sBoss.Width, 700);
    EXPECT_EQ(g.ui.lblScore.Caption, "123456");
}

TEST(PaintBoard, AmmunitionIconsStandSevenPixelsApart) {
    PaintedGame t;
    const Surface& mine = t.g().sprites.PicMine;
    ASSERT_EQ(t.g().sprites.PicMineM.At(2, 2), 0u) << "the icon's centre must be opaque";
    for (int16_t ammo : {0, 1, 7}) {
        PaintedGame p;
        Game& g = p.g();
        g.Ammo = ammo;
        PaintBoard(g);
        for (int i = 0; i < 8; ++i) {
            // Slot i is read 2 pixels in from (28 + 7i, 5), so slot 3 is read at (51, 7).
            const int x = 28 + 7 * i + 2, y = 5 + 2;
            const uint32_t want = i < ammo ? mine.At(2, 2) : g.sprites.mission[0].At(x, y);
            EXPECT_EQ(g.MainBoard.At(x, y), want) << "Ammo " << ammo << ", icon " << i;
        }
    }
}

TEST(PaintBoard, ExplosionFramePicksItsStage) {
    for (int16_t frame = 0; frame <= 11; ++frame) {
        PaintedGame t;
        Game& g = t.g();
        g.Blasts(4) = {100, 150, kTrue, frame};
        PaintBoard(g);
        // Each stage lasts three frames: frames 0..2 show stage 0 and frames 9..11 show stage 3.
        const size_t k = static_cast<size_t>(frame / 3);
        EXPECT_TRUE(BlockEquals(g.Pic1, 100, 150, g.sprites.PicExp[k])) << "Frame " << frame;
        EXPECT_TRUE(BlockEquals(g.Pic3, 100, 150, g.sprites.PicExpM[k])) << "Frame " << frame;
    }
}

TEST(PaintBoard, ShipOnlyForDirectionOneOrTwo) {
    for (uint8_t dir : {0, 1, 2, 3}) {
        PaintedGame t;
        Game& g = t.g();
        g.ShipDir = dir;
        g.ShipX = 200;
        g.ShipY = 104;
        PaintBoard(g);
        const Sprites& s = g.sprites;
        if (dir == 1 || dir == 2) {
            EXPECT_TRUE(BlockEquals(g.Pic2, 200, 104, dir == 1 ? s.PicShipM : s.PicShip2M)) << int(dir);
            EXPECT_TRUE(BlockEquals(g.Pic1, 200, 104, dir == 1 ? s.PicShip : s.PicShip2)) << int(dir);
        } else {
            EXPECT_TRUE(AllPixels(g.Pic2, 0xFFFFFF)) << int(dir);
            EXPECT_TRUE(AllPixels(g.Pic1, 0)) << int(dir);
        }
    }
}

TEST(PaintBoard, SixthBossIsSolidOnlyOnItsOutline) {
    PaintedGame t;
    Game& g = t.g();
    g.sprites.PicBoss = g.sprites.picBossSave[5];
    g.sprites.PicBossM = g.sprites.picBossSaveM[5];
    g.BossActive = kTrue;
    g.BossLife = g.BossMaxLife = 6;
    g.BossX = 150;
    g.BossY = 200;
    PaintBoard(g);
    // (185, 217) is the middle of the 70 x 34 boss.
    EXPECT_EQ(GetPixel(g.Pic2, 150 + 35, 200 + 17), 0xFFFFFF) << "interior";
    int firstSolid = -1;
    for (int x = 150; x < 150 + 35 && firstSolid < 0; ++x)
        if (GetPixel(g.Pic2, x, 200 + 17) != 0xFFFFFF) firstSolid = x;
    // firstSolid stays -1 when the middle row has no solid pixel left of the centre, and that
    // fails this check.
    EXPECT_GE(firstSolid, 150) << "the outline is solid on the collision map";
    EXPECT_TRUE(AllPixels(g.Pic1, 0)) << "the sixth boss adds no colour";
}

TEST(PaintBoard, PopupPrintsSpaceAndDigitsOnItsCanvas) {
    PaintedGame t;
    Game& g = t.g();
    g.Popups(3) = {1000, 100, 200, 5};
    PaintBoard(g);
    EXPECT_LE(RenderedText(g, g.PicSign.Font, " 1000").width, 49) << "fits the canvas";
    int ink = 0;
    for (int y = 0; y < 21; ++y)
        for (int x = 0; x < 49; ++x) {
            const bool glyph = g.PicSignM.At(x, y) == 0;
            ink += glyph;
            // PicSign takes the glyph colour only where the mask has ink, and the mask is copied
            // into Pic3 at the popup's corner (100, 200).
            EXPECT_EQ(g.PicSign.At(x, y), glyph ? 0x00FFFFu : 0u);
            EXPECT_EQ(g.Pic3.At(100 + x, 200 + y), glyph ? 0u : 0xFFFFFFu);
        }
    // More than 20 ink pixels shows that digits were printed, not only the space.
    EXPECT_GT(ink, 20);
    // The leading space: nothing printed in the first columns.
    for (int y = 0; y < 21; ++y) EXPECT_EQ(g.PicSignM.At(0, y), 0xFFFFFFu);
}

}  // namespace
