// Explosions and floating score popups: their tables, animation and wobble.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "play/traffic.hpp"
#include "test_support.hpp"

namespace {

TEST(Blasts, PlacedOverThePointAndAnimatedForElevenFrames) {
    TestGame t;
    Game& g = t.g();
    StartBlast(g, 100, 200);
    // b refers into the table, so the later checks watch AdvanceBlasts change record 1 in place.
    const BlastRec& b = g.Blasts(1);
    EXPECT_EQ(t.sim->effects, std::vector<std::string>{"explo"});
    EXPECT_EQ(b.Active, kTrue);
    // The blast is placed 30 left of and 25 above the point: 100 - 30 = 70 and 200 - 25 = 175.
    EXPECT_EQ(b.X, 70);
    EXPECT_EQ(b.Y, 175);
    EXPECT_EQ(b.Frame, 0);
    for (int frame = 1; frame <= 11; ++frame) {
        AdvanceBlasts(g);
        EXPECT_EQ(b.Frame, frame);
        EXPECT_EQ(b.Active, kTrue);
    }
    // The twelfth advance, past frame 11, clears the whole record to zeros, X and Frame as well as
    // Active.
    AdvanceBlasts(g);
    EXPECT_EQ(b.Active, 0);
    EXPECT_EQ(b.X, 0);
    EXPECT_EQ(b.Frame, 0);
}

TEST(Blasts, EleventhReplacesRecordTen) {
    TestGame t;
    Game& g = t.g();
    for (int i = 1; i <= 10; ++i) StartBlast(g, 10 * i, 100);
    // One advance moves blasts 1 to 10 to frame 1, so the blast put in record 10 afterwards shows
    // by its frame 0 and its X of 300 - 30.
    AdvanceBlasts(g);
    StartBlast(g, 300, 300);
    EXPECT_EQ(g.Blasts(10).X, 270);
    EXPECT_EQ(g.Blasts(10).Y, 275);
    EXPECT_EQ(g.Blasts(10).Frame, 0);
    for (int i = 1; i <= 9; ++i) {
        EXPECT_EQ(g.Blasts(i).X, 10 * i - 30);
        EXPECT_EQ(g.Blasts(i).Frame, 1);
    }
    // A freed record below 10 is taken first.
    g.Blasts(4) = BlastRec{};
    // Starting at 50 puts X 20 in record 4, while record 10 keeps the blast from 300.
    StartBlast(g, 50, 60);
    EXPECT_EQ(g.Blasts(4).X, 20);
    EXPECT_EQ(g.Blasts(10).X, 270);
}

TEST(Popups, EleventhIsDropped) {
    TestGame t;
    Game& g = t.g();
    for (int i = 1; i <= 10; ++i) StartPopup(g, i, 0, 50);
    // With every record taken, this value goes nowhere; the loop finds each record i still holding
    // value i.
    StartPopup(g, 999, 0, 50);
    for (int i = 1; i <= 10; ++i) EXPECT_EQ(g.Popups(i).Value, i);
    // One ends: the next takes its record.
    g.Popups(6).Life = 0;
    // The popup started at X 20 is shown at 30, ten to the right, and begins with a Life of 100.
    StartPopup(g, 0, 20, 30);
    EXPECT_EQ(g.Popups(6).Value, 0);
    EXPECT_EQ(g.Popups(6).Life, 100);
    EXPECT_EQ(g.Popups(6).X, 30);
}

TEST(Popups, WobbleAndSlide) {
    struct Case {
        int startX;
        std::vector<int> xs;
    } cases[] = {
        {0, {8, 9, 11, 10, 8}},           // a submarine hit at X 0: the popup starts at 10
        {2, {14, 16, 15, 13, 14}},        // starts at 12, on the remainder 2
        {-13, {-8, -13, -18, -23, -28}},  // negative: the remainder pulls it left
        {-20, {-12, -16, -19, -25, -27}},
    };
    // A fresh game per case, so each popup lands in record 1 with nothing left over from the case
    // before.
    for (const Case& c : cases) {
        TestGame t;
        Game& g = t.g();
        StartPopup(g, 82, c.startX, 200);
        for (size_t k = 0; k < c.xs.size(); ++k) {
            AdvancePopups(g);
            EXPECT_EQ(g.Popups(1).X, c.xs[k]) << "start " << c.startX + 10 << " step " << k + 1;
        }
    }
}

TEST(Popups, RisesAHundredPixelsThenIsCleared) {
    TestGame t;
    Game& g = t.g();
    StartPopup(g, 65, 0, 200);
    // Y falls from 200 to 100 over 100 advances while Life runs down to 0; Value is kept until one
    // more advance clears the record.
    for (int k = 0; k < 100; ++k) AdvancePopups(g);
    EXPECT_EQ(g.Popups(1).Life, 0);
    EXPECT_EQ(g.Popups(1).Y, 100);
    EXPECT_EQ(g.Popups(1).Value, 65);
    AdvancePopups(g);
    EXPECT_EQ(g.Popups(1).Value, 0);
    EXPECT_EQ(g.Popups(1).X, 0);
    EXPECT_EQ(g.Popups(1).Y, 0);
}

}  // namespace
