// The window painter: what the main and high-score windows show, and when they are presented.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "scores/scores.hpp"
#include "test_support.hpp"

namespace {

// Each test gets a game with the sprites loaded. A failed load is recorded without stopping the
// test.
struct PainterGame : TestGame {
    PainterGame() {
        std::string error;
        if (!LoadSprites(g(), error)) ADD_FAILURE() << error;
    }
    // Only the playfield and its status line showing, as during play.
    void ShowPlay() {
        MainWindow& ui = g().ui;
        for (Control* c : {&ui.picFinal, &ui.picSplash, &ui.picDoor, &ui.Picture1, &ui.Label1}) c->Visible = kFalse;
    }
    // A window counts as presented when its last image has a width. The image is then emptied, so
    // each call sees only the presents made since the one before.
    bool Presented(WindowId w) {
        Image& img = w == WindowId::Main ? sim->mainImage : sim->highImage;
        const bool shown = img.width > 0;
        img = Image{};
        return shown;
    }
};

uint32_t PixelAt(const Image& img, int x, int y) {
    // Pixels are row-major, and the product is taken in size_t so it cannot overflow int.
    return img.pixels[static_cast<size_t>(y) * static_cast<size_t>(img.width) + static_cast<size_t>(x)];
}

TEST(WindowPainter, PlayfieldLiesInsideItsBorder) {
    PainterGame t;
    Game& g = t.g();
    t.ShowPlay();
    PaintBoard(g);
    const Image img = ComposeMainWindow(g);
    // Playfield pixel (x, y) shows at window pixel (x + 1, y + 1), so (398, 358) lands on the last
    // column and row. Column 0 and row 0 belong to the frame.
    ASSERT_EQ(img.width, 400);
    ASSERT_EQ(img.height, 360);
    const int probes[][2] = {{10, 100}, {300, 200}, {398, 358}, {0, 40}};
    for (const auto& p : probes)
        EXPECT_EQ(PixelAt(img, p[0] + 1, p[1] + 1), g.MainBoard.At(p[0], p[1])) << p[0] << "," << p[1];
    for (uint32_t frame : {PixelAt(img, 0, 100), PixelAt(img, 100, 0)})
        for (int shift : {0, 8, 16}) EXPECT_LT((frame >> shift) & 0xFF, 0x80u) << "a dark frame";
}

TEST(WindowPainter, LifeBarIsWidthInTwipsRoundedAndClippedToItsBox) {
    struct Case {
        int32_t twips;
        int lastFilled;
    };
    // The life box's inner area spans window columns 330..386; its frame is columns 329 and 387.
    const Case cases[] = {{846, 385}, {890, 386}, {0, 329}};
    for (const Case& c : cases) {
        PainterGame t;
        Game& g = t.g();
        t.ShowPlay();
        // RGB packs 37, 126, 168 into 0xA87E25, the value the filled pixels are compared with.
        g.ui.sLife.FillColor = RGB(37, 126, 168);
        g.ui.sLife.Width = c.twips;
        const Image img = ComposeMainWindow(g);
        // With 0 twips, column 329 is the frame, so only the unfilled check applies.
        if (c.lastFilled >= 330) { EXPECT_EQ(PixelAt(img, c.lastFilled, 8), 0xA87E25u) << c.twips; }
        EXPECT_NE(PixelAt(img, c.lastFilled + 1, 8), 0xA87E25u) << c.twips;
        EXPECT_EQ(PixelAt(img, 387, 8), PixelAt(img, 329, 8)) << "frame on both sides";
    }
}

TEST(WindowPainter, AutoSizeLabelFollowsItsCaptionAndKeepsItsLeftEdge) {
    PainterGame t;
    Game& g = t.g();
    Control& label = g.ui.Label1;
    const int32_t left = label.Left;
    for (const char* caption : {"PAUSE", "Mission Complete!"}) {
        label.Caption = caption;
        // Presenting resizes the label to its caption. The expected size is the text's measure
        // passed through Px.
        PresentWindows(g);
        EXPECT_EQ(label.Width, Px(t.sim->TextWidth(label.Font, caption))) << caption;
        EXPECT_EQ(label.Height, Px(t.sim->TextHeight(label.Font))) << caption;
        EXPECT_EQ(label.Left, left);
    }
}

// A screen that, like the real window's texture, takes only the blocks a present says changed.
struct ScreenPlatform : SimPlatform {
    ScreenPlatform() : SimPlatform(ExecutableDir(), "/nonexistent-tidebreaker-test") {}
    // The main window as this screen holds it: replaced by each whole present and patched by each
    // partial one.
    Image screen;
    int partial = 0;
    void Present(WindowId w, const Image& img) override {
        SimPlatform::Present(w, img);
        if (w == WindowId::Main) screen = img;
    }
    void PresentChanged(WindowId w, const Image& img, const std::vector<PixelRect>& changed) override {
        SimPlatform::Present(w, img);
        if (w != WindowId::Main) return;
        ++partial;
        // Each rectangle is half-open, x0..x1 - 1 by y0..y1 - 1, and only those pixels are copied.
        for (const PixelRect& r : changed)
            for (int y = r.y0; y < r.y1; ++y)
                for (int x = r.x0; x < r.x1; ++x) {
                    const size_t i = static_cast<size_t>(y) * static_cast<size_t>(img.width) + static_cast<size_t>(x);
                    // at() throws on an index outside the held screen. So a rectangle past the
                    // image, or a partial present before any whole one, fails the test.
                    screen.pixels.at(i) = img.pixels.at(i);
                }
    }
};

// Frames of play compose and hand on only the playfield's changed blocks: over a long run, with the
// score, the pause message over the playfield and the background changing now and then, the
// screen kept up that way always equals the whole window composed afresh.
TEST(WindowPainter, ScreenKeptUpByChangedBlocksEqualsWholeWindow) {
    ScreenPlatform screen;
    Game g(screen);
    // The game is wired by hand so it paints onto this platform. Label1 stays visible rather than
    // being hidden with the other overlays.
    ConnectWindows(g);
    CreateSurfaces(g);
    std::string error;
    ASSERT_TRUE(LoadSprites(g, error)) << error;
    MainWindow& ui = g.ui;
    for (Control* c : {&ui.picFinal, &ui.picSplash, &ui.picDoor, &ui.Picture1}) c->Visible = kFalse;
    ui.Label1.Caption = "PAUSE";
    Scatter scatter;
    for (int frame = 0; frame < 300; ++frame) {
        scatter.Frame(g);
        // The score rises at frames 17, 57, 97 and so on.
        if (frame % 40 == 17) g.Score += 100;
        // The pause message is toggled at frames 30, 90, 150, 210 and 270.
        if (frame % 60 == 30) ui.Label1.Visible = ~ui.Label1.Visible;
        if (frame % 90 == 89)
            g.MainBoard.BackPicture = UseMissionBackground(g, static_cast<size_t>(scatter.Next(0, 5)));
        PaintBoard(g);
        PresentWindows(g);
        const Image whole = ComposeMainWindow(g);
        ASSERT_TRUE(screen.screen.pixels == whole.pixels) << "frame " << frame;
    }
    // More than 250 of the 300 frames must have used PresentChanged rather than a whole present.
    EXPECT_GT(screen.partial, 250) << "most frames hand on their changed blocks alone";
}

TEST(WindowPainter, PresentsTheMainWindowOnlyWhenSomethingChanged) {
    const std::pair<const char*, std::function<void(Game&)>> changes[] = {
        {"a frame", [](Game& g) { PaintBoard(g); }},
        {"a caption", [](Game& g) { g.ui.lblMission.Caption = "Stage 2"; }},
        {"a visibility", [](Game& g) { g.ui.picSplash.Visible = kFalse; }},
        {"a bar width", [](Game& g) { g.ui.sPro.Width = 921; }},
        {"a colour", [](Game& g) { g.ui.sPro.FillColor = 255; }},
        {"the name box", [](Game& g) { g.ui.txtUsername.Text = "a"; }},
        {"the focus", [](Game& g) { g.ui.ActiveTextBox = kTrue; }},
    };
    for (const auto& [what, change] : changes) {
        PainterGame t;
        Game& g = t.g();
        // The name box must be visible for its text and focus to reach the window.
        g.ui.txtUsername.Visible = kTrue;
        PresentWindows(g);
        // The first present always draws, and the check also empties the image for the next one.
        EXPECT_TRUE(t.Presented(WindowId::Main));
        PresentWindows(g);
        EXPECT_FALSE(t.Presented(WindowId::Main)) << "nothing changed before " << what;
        change(g);
        PresentWindows(g);
        EXPECT_TRUE(t.Presented(WindowId::Main)) << what;
    }
}

TEST(WindowPainter, HighWindowOnlyWhileVisible) {
    PainterGame t;
    Game& g = t.g();
    // Two lines separated by CR LF, the layout in which the checks below count ink.
    g.high.lblScore.Caption = "1: abc\r\nScore: 12345   Date: 12/12/2026\r\n";
    PresentWindows(g);
    EXPECT_FALSE(t.Presented(WindowId::High));

    g.high.Visible = kTrue;
    PresentWindows(g);
    ASSERT_EQ(t.sim->highImage.width, 188);
    ASSERT_EQ(t.sim->highImage.height, 299);
    const Image withText = t.sim->highImage;
    t.Presented(WindowId::High);
    PresentWindows(g);
    EXPECT_FALSE(t.Presented(WindowId::High)) << "unchanged";

    // Both lines are written, one under the other, from (12, 12).
    g.high.lblScore.Caption.clear();
    const Image bare = ComposeHighWindow(g);
    const int lineHeight = t.sim->TextHeight(g.high.lblScore.Font);
    int inkPerLine[2] = {0, 0};
    for (int line = 0; line < 2; ++line)
        for (int y = 12 + line * lineHeight; y < 12 + (line + 1) * lineHeight; ++y)
            for (int x = 12; x < 188; ++x) inkPerLine[line] += PixelAt(withText, x, y) != PixelAt(bare, x, y);
    EXPECT_GT(inkPerLine[0], 10);
    EXPECT_GT(inkPerLine[1], 10);
    for (int y = 0; y < 12; ++y) EXPECT_EQ(PixelAt(withText, 40, y), PixelAt(bare, 40, y)) << "nothing above the label";

    // Hidden and shown again: drawn afresh even though nothing else changed.
    g.high.Visible = kFalse;
    PresentWindows(g);
    g.high.Visible = kTrue;
    PresentWindows(g);
    EXPECT_TRUE(t.Presented(WindowId::High));
}

// The line that says the scores are not on disk fits under a full list of the longest entries,
// whole and inside the window.
TEST(WindowPainter, TheHighScoreWindowSaysUnderItsListWhenScoresAreNotKept) {
    PainterGame t;
    Game& g = t.g();
    const Image bare = ComposeHighWindow(g);
    for (int k = 1; k <= g.HighScores.Size; ++k)
        g.HighScores(k) = ScoreRec{"WWWWWWWWWWWWWWWW", 2147483647, "12/12/2026"};
    frmHigh_Activate(g);
    g.high.Visible = kTrue;
    PresentWindows(g);
    const Image list = ComposeHighWindow(g);
    int listBottom = 0;
    for (int y = 0; y < 299; ++y)
        for (int x = 0; x < 188; ++x)
            if (PixelAt(list, x, y) != PixelAt(bare, x, y)) listBottom = y;
    for (const char* caption : {"Scores cannot be kept!", "This score was not saved!"}) {
        SCOPED_TRACE(caption);
        t.Presented(WindowId::High);
        g.high.lblNotSaved.Caption = caption;
        g.high.lblNotSaved.Visible = kTrue;
        PresentWindows(g);
        EXPECT_TRUE(t.Presented(WindowId::High)) << "the line is shown as soon as it is set";
        const Image noted = ComposeHighWindow(g);
        // The box bounds every pixel the note changes compared with the list alone. top starts at
        // 299 and left at 188, so any ink pulls them in.
        int ink = 0, top = 299, left = 188, right = 0;
        for (int y = 0; y < 299; ++y)
            for (int x = 0; x < 188; ++x)
                if (PixelAt(noted, x, y) != PixelAt(list, x, y)) {
                    ++ink;
                    top = std::min(top, y);
                    left = std::min(left, x);
                    right = std::max(right, x);
                }
        EXPECT_GT(ink, 50);
        EXPECT_GT(top, listBottom);
        EXPECT_GT(left, 0);
        // Left above 0 and right below 187 keep the note off both edge columns of the 188-wide
        // window.
        EXPECT_LT(right, 187);
        // The label's width is in twips, and divided by kTwipsPerPixel it bounds the caption's
        // pixel width.
        EXPECT_LE(t.sim->TextWidth(g.high.lblNotSaved.Font, caption), g.high.lblNotSaved.Width / kTwipsPerPixel);
    }
}

TEST(WindowPainter, NameBoxShowsItsCaretOnlyWithTheFocus) {
    PainterGame t;
    Game& g = t.g();
    Control& box = g.ui.txtUsername;
    box.Visible = kTrue;
    box.Text = "abc";
    box.SelStart = 3;
    int x, y;
    // ControlOrigin gives the box's top-left corner in window pixels.
    ControlOrigin(box, x, y);
    // SelStart 3 puts the caret after "abc": 3 pixels in from the box's left edge plus the text's
    // width.
    const int caretX = x + 3 + t.sim->TextWidth(box.Font, "abc");
    // 19 / 2 is 9 in integer arithmetic, so the caret is read 9 rows below the box's top.
    const int middle = y + 19 / 2;
    for (int16_t focus : {kTrue, kFalse}) {
        g.ui.ActiveTextBox = focus;
        const Image img = ComposeMainWindow(g);
        EXPECT_EQ(PixelAt(img, caretX, middle) == 0, focus == kTrue) << "focus " << focus;
        EXPECT_EQ(PixelAt(img, x + 1, y + 1), 0xFFFFFFu) << "a white box";
    }
}

}  // namespace
