// Scaling arithmetic: the default scale for a display, where the picture lands in a window or on a
// whole screen, which game pixel a window point reaches, and where the High Score window opens.
#include <gtest/gtest.h>

#include "platform/sdl/view.hpp"

namespace {
// The game's picture size, passed as the picture's width and height to every view function tested
// here.
constexpr int kGameW = 400, kGameH = 360;
}

// Worked case: 1280x960 allows three quarters of 960, which is 720 = 2 x 360, so scale 2, while
// 959 allows 719.25 and drops to 1; 7680x4320 would give 3240 / 360 = 9 but stays at 8.
TEST(View, DefaultScaleIsTheLargestWholeOneWithinThreeQuartersOfTheUsableHeight) {
    struct Case {
        int w, h, scale;
    };
    const Case cases[] = {
        {1024, 768, 1},  {1366, 768, 1},  {1280, 960, 2},  // 720 is exactly three quarters of 960
        {1280, 959, 1},  {1920, 1080, 2}, {1920, 1040, 2},  {2560, 1440, 3},
        {3840, 2160, 4}, {7680, 4320, 8}, {15360, 8640, 8},  // never beyond 8
        {800, 600, 1},   {320, 240, 1},                      // a screen smaller than the window: still 1
        {900, 2160, 2},                                      // a tall narrow screen: the window must fit its width too
    };
    // Both screen sides are passed, so a case like 900x2160 checks that the width (900 / 400 = 2)
    // limits a scale the height alone would set at 4.
    for (const Case& c : cases) EXPECT_EQ(DefaultScale(c.w, c.h, kGameW, kGameH), c.scale) << c.w << "x" << c.h;
}

// Worked case: on 1920x1080 the factor is min(1920 / 400, 1080 / 360) = 3, so the picture is
// 1200x1080, and x = (1920 - 1200) / 2 = 360. On 1024x768 the factor is 2, giving an offset of
// (112, 24).
TEST(View, ThePictureTakesTheLargestWholeFactorThatFitsCentredOnBlack) {
    struct Case {
        int outW, outH, x, y, factor;
    };
    const Case cases[] = {
        {400, 360, 0, 0, 1},     {800, 720, 0, 0, 2},       {1200, 1080, 0, 0, 3},    // windows at their scale
        {1920, 1080, 360, 0, 3}, {1024, 768, 112, 24, 2},   {3840, 2160, 720, 0, 6},  // whole screens
        {2560, 1440, 480, 0, 4}, {1280, 1024, 240, 152, 2}, {799, 719, 199, 179, 1},  // just short of 2
        {300, 200, -50, -80, 1},  // smaller than the picture: never below 1, centred
    };
    for (const Case& c : cases) {
        Placement p = PlacePicture(c.outW, c.outH, kGameW, kGameH);
        EXPECT_EQ(p.factor, c.factor) << c.outW << "x" << c.outH;
        EXPECT_EQ(p.x, c.x) << c.outW << "x" << c.outH;
        EXPECT_EQ(p.y, c.y) << c.outW << "x" << c.outH;
    }
}

// A window point is scaled by output pixels per window point before the placement is undone; in
// the high-density case, point (210, 244) is pixel (420, 488), and at factor 4 that is game pixel
// (105, 122).
TEST(View, AWindowPointReachesTheGamePixelDrawnUnderIt) {
    struct Case {
        const char* what;
        int winW, winH, outW, outH;  // window in points, its output in pixels
        int x, y;
        bool hit;
        int gameX, gameY;
    };
    // The border cases sit one pixel either side of the picture's edges: at 1920x1080 it spans
    // columns 360..1559, and at 1024x768 it spans rows 24..743.
    const Case cases[] = {
        {"scale 1", 400, 360, 400, 360, 105, 122, true, 105, 122},
        {"scale 2 on Play", 800, 720, 800, 720, 210, 244, true, 105, 122},
        {"scale 2, both pixels of a game pixel", 800, 720, 800, 720, 211, 245, true, 105, 122},
        {"scale 3, last pixel", 1200, 1080, 1200, 1080, 1199, 1079, true, 399, 359},
        {"full screen on Play", 1920, 1080, 1920, 1080, 360 + 315, 366, true, 105, 122},
        {"full screen, first column", 1920, 1080, 1920, 1080, 360, 0, true, 0, 0},
        {"full screen, left border", 1920, 1080, 1920, 1080, 359, 500, false, 0, 0},
        {"full screen, where Play is at scale 1", 1920, 1080, 1920, 1080, 105, 122, false, 0, 0},
        {"full screen, right border", 1920, 1080, 1920, 1080, 1560, 500, false, 0, 0},
        {"1024x768 full screen, top border", 1024, 768, 1024, 768, 500, 23, false, 0, 0},
        {"1024x768 full screen, bottom border", 1024, 768, 1024, 768, 500, 744, false, 0, 0},
        {"1024x768 full screen, picture", 1024, 768, 1024, 768, 112 + 210, 24 + 244, true, 105, 122},
        {"high density, scale 2 window", 800, 720, 1600, 1440, 210, 244, true, 105, 122},
        {"high density full screen", 1920, 1080, 3840, 2160, 360 + 315, 366, true, 105, 122},
        {"outside the window", 800, 720, 800, 720, -1, 10, false, 0, 0},
    };
    for (const Case& c : cases) {
        Placement p = PlacePicture(c.outW, c.outH, kGameW, kGameH);
        // The -1 starting values are not checked: on a miss, only the returned flag is compared.
        int gx = -1, gy = -1;
        bool hit = WindowToGame(p, kGameW, kGameH, c.winW, c.winH, c.outW, c.outH, c.x, c.y, gx, gy);
        EXPECT_EQ(hit, c.hit) << c.what;
        // Coordinates are compared only when the expected and the actual results are both a hit,
        // so a wrong hit flag gives one failure, not three.
        if (hit && c.hit) {
            EXPECT_EQ(gx, c.gameX) << c.what;
            EXPECT_EQ(gy, c.gameY) << c.what;
        }
    }
}

// The window is expected 16 pixels from the main picture's right edge (312 + 400 + 16 = 728), on
// the left (600 - 16 - 188 = 396) when only that side has room, with its top at the main picture's
// top unless that would push it past the usable bottom (768 - 299 = 469).
TEST(View, TheHighScoreWindowOpensBesideTheMainPicture) {
    struct Case {
        const char* what;
        Rect usable, main;
        int w, h;
        int x, y;
    };
    const Case cases[] = {
        {"room on the right", {0, 0, 1024, 768}, {312, 204, 400, 360}, 188, 299, 712 + 16, 204},
        {"room on the left only", {0, 0, 1024, 768}, {600, 100, 400, 360}, 188, 299, 600 - 16 - 188, 100},
        {"scale 2 on a 1920 screen", {0, 0, 1920, 1040}, {560, 160, 800, 720}, 376, 598, 1360 + 16, 160},
        {"no room: against the edge with more room", {0, 0, 1920, 1080}, {360, 0, 1200, 1080}, 376, 598, 1544, 0},
        {"no room, more on the left", {0, 0, 1920, 1080}, {200, 0, 1700, 900}, 376, 598, 0, 0},
        {"kept on screen at the bottom", {0, 0, 1024, 768}, {312, 600, 400, 360}, 188, 299, 728, 768 - 299},
        {"a second display's usable area", {1920, 30, 1920, 1050}, {2480, 190, 800, 720}, 376, 598, 3296, 190},
    };
    for (const Case& c : cases) {
        Rect r = PlaceBeside(c.usable, c.main, c.w, c.h);
        EXPECT_EQ(r.x, c.x) << c.what;
        EXPECT_EQ(r.y, c.y) << c.what;
        EXPECT_EQ(r.w, c.w) << c.what;
        EXPECT_EQ(r.h, c.h) << c.what;
    }
}

// A window manager's frame (here openbox's: a 20-pixel title bar, 1-pixel borders) counts: the
// whole frame, title bar and close box, stays on the usable area.
constexpr Frame kTitled{20, 1, 1, 1};

// kTitled's first value (20) is the frame's top and is read as .top below; widths grow by 1 + 1
// and heights by 20 + 1, as the expected values in CentreIn's test show.
TEST(View, AScaleIsClampedToOneWhoseFramedWindowFitsTheScreen) {
    struct Case {
        int wanted;
        Rect usable;
        Frame frame;
        int scale;
    };
    // Worked case: at scale 3, 1080 + 21 > 1080, so the result is 2. Unframed, 3 fits exactly. On
    // 3840x2160 the titled window at 6 needs 2181 > 2160, so the scale is 5.
    const Case cases[] = {
        {8, {0, 0, 1920, 1080}, kTitled, 2}, {3, {0, 0, 1920, 1080}, kTitled, 2},  // 1080 + the title bar
        {3, {0, 0, 1920, 1080}, {}, 3},      {2, {0, 0, 1920, 1080}, kTitled, 2}, {8, {0, 0, 3840, 2160}, kTitled, 5},
        {4, {0, 0, 3840, 2160}, kTitled, 4}, {8, {0, 0, 1000, 4000}, {}, 2},       // the width limits it
        {1, {0, 0, 320, 240}, kTitled, 1},   {0, {0, 0, 1920, 1080}, kTitled, 1},  // never below 1
    };
    for (const Case& c : cases)
        EXPECT_EQ(FittingScale(c.wanted, c.usable, c.frame, kGameW, kGameH), c.scale)
            << c.wanted << " on " << c.usable.w << "x" << c.usable.h;
}

// The framed box (802x741) is centred, then the client area is shifted by the left border and the
// title bar: x = 559 + 1 = 560, y = 169 + 20 = 189.
TEST(View, AClampedWindowStandsCentredWithItsFrame) {
    Rect r = CentreIn({0, 0, 1920, 1080}, 800, 720, kTitled);
    EXPECT_EQ(r.x, (1920 - 802) / 2 + 1);
    EXPECT_EQ(r.y, (1080 - 741) / 2 + 20);
    r = CentreIn({1920, 30, 1920, 1050}, 1200, 1080, kTitled);  // too tall: the title bar stays on
    EXPECT_EQ(r.x, 1920 + (1920 - 1202) / 2 + 1);
    EXPECT_EQ(r.y, 30 + 20);
}

// With a frame, gaps and edges are measured to the frame's outer border: 1 pixel added beside the
// main window, and 1 pixel kept from the right or bottom edge.
TEST(View, TheHighScoreWindowsFrameStaysOnTheScreen) {
    struct Case {
        const char* what;
        Rect usable, main;
        int w, h;
        int x, y;
    };
    const Case cases[] = {
        {"the whole screen at 3", {0, 0, 1920, 1080}, {360, 0, 1200, 1080}, 376, 598, 1920 - 1 - 376, 20},
        {"a window at 2", {0, 0, 1920, 1080}, {560, 180, 800, 720}, 376, 598, 1360 + 16 + 1, 180},
        {"room on the left only", {0, 0, 1024, 768}, {600, 100, 400, 360}, 188, 299, 600 - 16 - 1 - 188, 100},
        {"at the bottom", {0, 0, 1024, 768}, {312, 600, 400, 360}, 188, 299, 728 + 1, 768 - 1 - 299},
        {"a second display's usable area",
         {1920, 30, 1920, 1050},
         {2280, 30, 1200, 1050},
         376,
         598,
         3840 - 1 - 376,
         50},
    };
    for (const Case& c : cases) {
        Rect r = PlaceBeside(c.usable, c.main, c.w, c.h, kTitled);
        EXPECT_EQ(r.x, c.x) << c.what;
        EXPECT_EQ(r.y, c.y) << c.what;
        // These two checks hold for every case: the title bar is never above the usable area, and
        // the right border is never past it.
        EXPECT_GE(r.y - kTitled.top, c.usable.y) << c.what << ": the title bar is above the screen";
        EXPECT_LE(r.x + r.w + kTitled.right, c.usable.x + c.usable.w) << c.what << ": the frame is off the right edge";
    }
}
