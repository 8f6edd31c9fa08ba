// The pictures beside the program and the loader that turns them into sprites.
#include <gtest/gtest.h>

#include <unistd.h>
#include <zlib.h>

#include <filesystem>
#include <string>
#include <vector>

#include "test_support.hpp"

namespace fs = std::filesystem;

namespace {

// Each entry gives a file under assets/pictures, the exact width and height it must decode to, and
// its pixel checksum.
struct Asset {
    const char* file;
    int width, height;
    uint32_t crc;  // zlib's CRC-32 of its RGBA pixels, as the recordings check them
};
const Asset kAssets[] = {
    {"ship_left.png", 53, 14, 0xF3564874},
    {"ship_right.png", 53, 14, 0xA67BBF43},
    {"sub_left.png", 36, 10, 0x941B5A72},
    {"sub_right.png", 36, 10, 0x92921817},
    {"crash_left.png", 37, 19, 0xFDBCC4C5},
    {"crash_right.png", 37, 19, 0x30D99F01},
    {"plane_left.png", 29, 12, 0xCFBE297A},
    {"plane_right.png", 29, 12, 0xE7FADA3E},
    {"mine.png", 6, 6, 0x7E65577C},
    {"exp0.png", 67, 60, 0x9F49C4CC},
    {"exp1.png", 67, 60, 0x8C1E7F65},
    {"exp2.png", 67, 60, 0x3227F6BE},
    {"exp3.png", 67, 60, 0x786F0716},
    {"boss1.png", 70, 34, 0xE7EF0BFC},
    {"boss2.png", 70, 34, 0x2BE9F253},
    {"boss3.png", 70, 34, 0xAE4670E4},
    {"boss4.png", 70, 34, 0x11F1A34C},
    {"boss5.png", 70, 34, 0xA6CDB7AC},
    {"boss6.png", 70, 34, 0xC044BFFD},
    {"mission1.png", 480, 360, 0x3959BFE8},
    {"mission2.png", 480, 360, 0xDBB138DD},
    {"mission3.png", 480, 360, 0xA4C6AAA0},
    {"mission4.png", 480, 360, 0x958AD917},
    {"mission5.png", 480, 360, 0x5D1D0D8C},
    {"mission6.png", 480, 360, 0xC4A40FDE},
    {"splash.png", 410, 360, 0xB816556A},
    {"title.png", 410, 360, 0x528EFFB8},
    {"final.png", 410, 360, 0x74B1B418},
    {"highscore_bg.png", 300, 300, 0xE7B33962},
    {"icon.png", 32, 32, 0x666BB079},
    {"icon_high.png", 32, 32, 0x6E7D4EB4},
    {"cursor.png", 32, 32, 0x94982C1E},
};

// The pictures are read from assets/pictures in the folder that holds the test binary.
std::string PictureDir() { return ExecutableDir() + "/assets/pictures"; }

// The constructor runs LoadSprites. A failure is recorded as a non-fatal test failure with the
// loader's message and leaves ok false; tests that assert ok stop there.
struct LoadedGame : TestGame {
    LoadedGame() {
        std::string error;
        ok = LoadSprites(g(), error);
        if (!ok) ADD_FAILURE() << error;
    }
    bool ok = false;
};

// Pairs a sprite's colour surface with its mask under a name used in failure messages.
struct Sprite {
    const char* name;
    const Surface* colour;
    const Surface* mask;
};

// Collects the nine fixed pairs, the four explosion frames and the six stored boss pictures, 19
// sprites in all. The bosses come from picBossSave and picBossSaveM, not from the current boss
// surfaces.
std::vector<Sprite> AllSprites(const Sprites& s) {
    std::vector<Sprite> v = {
        {"ship", &s.PicShip, &s.PicShipM},       {"ship2", &s.PicShip2, &s.PicShip2M},
        {"sub1", &s.PicSub1, &s.PicSub1M},       {"sub2", &s.PicSub2, &s.PicSub2M},
        {"crash1", &s.PicCrash1, &s.PicCrash1M}, {"crash2", &s.PicCrash2, &s.PicCrash2M},
        {"plane1", &s.PicPlane1, &s.PicPlane1M}, {"plane2", &s.PicPlane2, &s.PicPlane2M},
        {"mine", &s.PicMine, &s.PicMineM},
    };
    static const char* const exp[] = {"exp0", "exp1", "exp2", "exp3"};
    static const char* const boss[] = {"boss1", "boss2", "boss3", "boss4", "boss5", "boss6"};
    for (size_t k = 0; k < 4; ++k) v.push_back({exp[k], &s.PicExp[k], &s.PicExpM[k]});
    for (size_t k = 0; k < 6; ++k) v.push_back({boss[k], &s.picBossSave[k], &s.picBossSaveM[k]});
    return v;
}

// The pixel is grey when its low, middle and high bytes are equal. For example, 0x808080 passes
// and 0x808081 fails.
bool IsGrey(uint32_t p) { return (p & 0xFF) == ((p >> 8) & 0xFF) && (p & 0xFF) == ((p >> 16) & 0xFF); }
// A pure mask holds only 0 and 0xFFFFFF. Any other grey counts as a soft edge.
bool IsPure(const Surface& mask) {
    for (uint32_t p : mask.Pixels)
        if (p != 0 && p != 0xFFFFFF) return false;
    return true;
}

TEST(Assets, EveryPictureHasItsExactSize) {
    TestGame t;
    for (const Asset& a : kAssets) {
        RgbaPicture pic;
        std::string error;
        // Loads each picture through the simulator platform, the same path the game uses, and
        // checks only its dimensions.
        ASSERT_TRUE(t.sim->LoadPicture(PictureDir() + "/" + a.file, pic, error)) << a.file << ": " << error;
        EXPECT_EQ(pic.width, a.width) << a.file;
        EXPECT_EQ(pic.height, a.height) << a.file;
    }
}

// The pixels every build decodes, as the recordings made before checksum them: a decoder that reads
// one of our pictures otherwise would make every recording stop at its start.
TEST(Assets, EveryPictureDecodesToItsKnownPixels) {
    for (const Asset& a : kAssets) {
        RgbaPicture pic;
        std::string error;
        // Decodes straight to RGBA bytes without the platform, so the checksum covers exactly
        // width × height × 4 bytes.
        ASSERT_TRUE(LoadRgbaFile(PictureDir() + "/" + a.file, pic, error)) << a.file << ": " << error;
        ASSERT_EQ(pic.rgba.size(), static_cast<size_t>(a.width) * static_cast<size_t>(a.height) * 4) << a.file;
        // crc32 starts from 0 and covers the whole RGBA buffer, alpha included.
        EXPECT_EQ(crc32(0, pic.rgba.data(), static_cast<uInt>(pic.rgba.size())), a.crc) << a.file;
    }
}

TEST(Assets, MasksFollowTheConvention) {
    LoadedGame t;
    ASSERT_TRUE(t.ok);
    for (const Sprite& s : AllSprites(t.g().sprites)) {
        ASSERT_EQ(s.colour->Pixels.size(), s.mask->Pixels.size()) << s.name;
        int opaque = 0;
        for (size_t i = 0; i < s.mask->Pixels.size(); ++i) {
            const uint32_t m = s.mask->Pixels[i];
            ASSERT_TRUE(IsGrey(m)) << s.name;
            // Where the mask is white the sprite is transparent, so the colour there must be black
            // (0).
            if (m == 0xFFFFFF) { ASSERT_EQ(s.colour->Pixels[i], 0u) << s.name << ": colour where the mask is white"; }
            // Black mask pixels are the fully opaque ones.
            opaque += m == 0;
        }
        // boss6 is exempt because its mask has no black at all: it is an outline of near-white
        // greys.
        if (std::string(s.name) != "boss6") { EXPECT_GT(opaque, 0) << s.name << " has a solid body"; }
    }
}

TEST(Assets, RightFacingSpritesMirrorTheLeftOnes) {
    LoadedGame t;
    const Sprites& s = t.g().sprites;
    const std::pair<const Surface*, const Surface*> pairs[] = {
        {&s.PicShip, &s.PicShip2},    {&s.PicShipM, &s.PicShip2M},    {&s.PicSub1, &s.PicSub2},
        {&s.PicSub1M, &s.PicSub2M},   {&s.PicCrash1, &s.PicCrash2},   {&s.PicCrash1M, &s.PicCrash2M},
        {&s.PicPlane1, &s.PicPlane2}, {&s.PicPlane1M, &s.PicPlane2M},
    };
    for (const auto& [left, right] : pairs) {
        ASSERT_EQ(left->Width, right->Width);
        ASSERT_EQ(left->Height, right->Height);
        for (int y = 0; y < left->Height; ++y)
            for (int x = 0; x < left->Width; ++x)
                ASSERT_EQ(left->At(x, y), right->At(left->Width - 1 - x, y)) << x << "," << y;
    }
}

TEST(Assets, OnlyBossesOneTwoThreeAndFiveHaveSoftEdges) {
    LoadedGame t;
    for (const Sprite& s : AllSprites(t.g().sprites)) {
        const std::string name = s.name;
        // boss6 is skipped because its whole outline is grey, so IsPure alone cannot classify it.
        if (name == "boss6") continue;
        const bool soft = name == "boss1" || name == "boss2" || name == "boss3" || name == "boss5";
        EXPECT_EQ(!IsPure(*s.mask), soft) << name;
    }
}

TEST(Assets, SixthBossIsANearlyInvisibleOutline) {
    LoadedGame t;
    const Surface& colour = t.g().sprites.picBossSave[5];
    const Surface& mask = t.g().sprites.picBossSaveM[5];
    // Every colour pixel is black, so the boss shows only by how its grey mask dims the
    // background.
    for (uint32_t p : colour.Pixels) ASSERT_EQ(p, 0u);
    int outline = 0;
    for (uint32_t p : mask.Pixels) {
        if (p == 0xFFFFFF) continue;
        const uint32_t level = p & 0xFF;
        // Non-white mask levels lie between 235 and 254, just short of white, which is why the
        // outline is nearly invisible.
        ASSERT_GE(level, 235u);
        ASSERT_LE(level, 254u);
        ++outline;
    }
    EXPECT_GT(outline, 100);
    // The middle of the 70 × 34 frame is white, so the oval is hollow.
    EXPECT_EQ(mask.At(35, 17), 0xFFFFFFu) << "hollow inside";
    // A charge sinks 2 pixels a step: every vertical line through the oval must meet at least two
    // outline pixels in a row wherever it crosses it.
    int crossedColumns = 0;
    for (int x = 0; x < mask.Width; ++x) {
        int run = 0, runs = 0;
        // y runs one past the last row so that a run reaching the bottom edge is still closed and
        // checked. For example, a column with outline pixels at rows 3, 4, 29 and 30 gives two
        // runs of 2.
        for (int y = 0; y <= mask.Height; ++y) {
            if (y < mask.Height && mask.At(x, y) != 0xFFFFFF) {
                ++run;
                continue;
            }
            if (run > 0) {
                EXPECT_GE(run, 2) << "column " << x << " above row " << y;
                ++runs;
            }
            run = 0;
        }
        crossedColumns += runs > 0;
    }
    // More than 50 of the 70 columns must cross the outline, so most of the frame's width is
    // covered.
    EXPECT_GT(crossedColumns, 50);
}

TEST(Assets, BeforeAnyMissionTheFirstBossAndBackgroundStandReady) {
    LoadedGame t;
    Game& g = t.g();
    const Sprites& s = g.sprites;
    // Until a mission changes them, the current boss, its mask and its shot picture are copies of
    // stage 1's stored pictures.
    EXPECT_TRUE(s.PicBoss.Pixels == s.picBossSave[0].Pixels);
    EXPECT_TRUE(s.PicBossM.Pixels == s.picBossSaveM[0].Pixels);
    EXPECT_TRUE(s.picBossShot.Pixels == s.picBossSave[0].Pixels);
    EXPECT_EQ(g.MainBoard.BackPicture, &s.mission[0]);
    EXPECT_TRUE(g.MainBoard.Pixels == s.mission[0].Pixels);
}

// The backgrounds wait packed but the one in use: each comes back exactly as its picture, in any
// order of missions, and then it alone holds pixels.
TEST(Assets, EachBackgroundComesBackAsItsPictureAndAloneHoldsPixels) {
    LoadedGame t;
    Game& g = t.g();
    // The order jumps around and returns to missions 1 and 4, so a background packed away again
    // has to unpack correctly a second time.
    for (size_t i : {3u, 0u, 5u, 1u, 4u, 2u, 0u, 3u}) {
        SCOPED_TRACE("mission " + std::to_string(i + 1));
        const Surface* bg = UseMissionBackground(g, i);
        ASSERT_EQ(bg, &g.sprites.mission[i]);
        RgbaPicture pic;
        std::string why;
        ASSERT_TRUE(g.platform->LoadPicture(PictureDir() + "/mission" + std::to_string(i + 1) + ".png", pic, why));
        ASSERT_EQ(bg->Pixels.size(), static_cast<size_t>(pic.width) * static_cast<size_t>(pic.height));
        for (size_t k = 0; k < bg->Pixels.size(); ++k) {
            const uint8_t* p = &pic.rgba[k * 4];
            // Surface pixels keep red in the low byte, then green, then blue; the decoded alpha is
            // dropped.
            ASSERT_EQ(bg->Pixels[k], p[0] | p[1] << 8 | p[2] << 16) << "pixel " << k;
        }
        // Using one background must leave every other mission's Pixels empty.
        for (size_t j = 0; j < g.sprites.mission.size(); ++j)
            EXPECT_TRUE(j == i || g.sprites.mission[j].Pixels.empty()) << "mission " << j + 1 << " unpacked too";
    }
}

// The screens wait packed but while a window shows them, and each comes back exactly as its
// picture: a player's session of splash, title, play, name entry, title, ending and high scores.
// A screen wholly under another (the title beneath the splash) is not unpacked for nothing.
TEST(Assets, EachScreenHoldsItsPixelsOnlyWhileShownAndComesBackAsItsPicture) {
    LoadedGame t;
    Game& g = t.g();
    MainWindow& ui = g.ui;
    struct Screen {
        const char* file;
        Surface* surface;
    };
    const Screen screens[] = {{"splash.png", &g.sprites.Splash},
                              {"title.png", &g.sprites.Title},
                              {"final.png", &g.sprites.Final},
                              {"highscore_bg.png", &g.sprites.HighBackground}};
    struct Step {
        const char* name;
        Flag splash, title, ending, high;
        // holding is a space-separated list of file names, and each screen is matched by substring
        // search.
        std::string holding;  // the pictures that hold pixels then
    };
    const Step steps[] = {
        {"the splash over the title", kTrue, kTrue, kFalse, kFalse, "splash.png"},
        {"the title", kFalse, kTrue, kFalse, kFalse, "title.png"},
        {"play", kFalse, kFalse, kFalse, kFalse, ""},
        {"the name entry", kTrue, kFalse, kFalse, kFalse, "splash.png"},
        {"the title again", kFalse, kTrue, kFalse, kFalse, "title.png"},
        {"the ending over the name entry", kTrue, kFalse, kTrue, kFalse, "final.png"},
        {"the high scores over the title", kFalse, kTrue, kFalse, kTrue, "title.png highscore_bg.png"},
        {"play again", kFalse, kFalse, kFalse, kFalse, ""},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        ui.picSplash.Visible = step.splash;
        ui.picDoor.Visible = step.title;
        ui.picFinal.Visible = step.ending;
        g.high.Visible = step.high;
        // PresentWindows is where pictures are unpacked for visible windows and packed away
        // otherwise.
        PresentWindows(g);
        // The high-score background is composed only while that window shows, so it holds pixels
        // only in that step.
        if (step.high) ComposeHighWindow(g);
        for (const Screen& s : screens) {
            SCOPED_TRACE(s.file);
            if (step.holding.find(s.file) == std::string::npos) {
                // A screen missing from holding must have empty Pixels, even one that is visible
                // but wholly covered.
                EXPECT_TRUE(s.surface->Pixels.empty()) << "holds its pixels unseen";
                continue;
            }
            RgbaPicture pic;
            std::string why;
            ASSERT_TRUE(g.platform->LoadPicture(PictureDir() + "/" + s.file, pic, why)) << why;
            ASSERT_EQ(s.surface->Width, pic.width);
            ASSERT_EQ(s.surface->Pixels.size(), static_cast<size_t>(pic.width) * static_cast<size_t>(pic.height));
            for (size_t k = 0; k < s.surface->Pixels.size(); ++k) {
                const uint8_t* p = &pic.rgba[k * 4];
                ASSERT_EQ(s.surface->Pixels[k], p[0] | p[1] << 8 | p[2] << 16) << "pixel " << k;
            }
        }
    }
}

TEST(Assets, LoaderNamesTheFileAndTheSizeItNeeds) {
    struct Case {
        const char* file;
        int badWidth, badHeight;
        const char* mustSay;
    };
    const Case cases[] = {
        {"sub_left.png", 0, 0, "36 x 10"},  // missing
        {"ship_left.png", 50, 14, "is 50 x 14 pixels; it must be 53 x 14"},
        {"mission3.png", 480, 359, "is 480 x 359 pixels; it must be 480 x 360"},
        {"cursor.png", 16, 16, "is 16 x 16 pixels; it must be 32 x 32"},
    };
    for (const Case& c : cases) {
        // The folder name carries the process id, and each case starts by removing any leftover
        // copy.
        const fs::path root = fs::temp_directory_path() / ("tidebreaker-render-test-" + std::to_string(getpid()));
        fs::remove_all(root);
        fs::create_directories(root / "assets");
        // The whole picture folder is copied, then one file is removed and optionally replaced, so
        // only that file is wrong.
        fs::copy(PictureDir(), root / "assets" / "pictures", fs::copy_options::recursive);
        const fs::path target = root / "assets" / "pictures" / c.file;
        fs::remove(target);
        // A width of 0 leaves the file missing. The message must then still state the size it
        // requires, 36 x 10.
        if (c.badWidth > 0) {
            Image img;
            img.width = c.badWidth;
            img.height = c.badHeight;
            // The fill colour does not matter; only the wrong dimensions are under test.
            img.pixels.assign(static_cast<size_t>(c.badWidth * c.badHeight), 0x336699);
            ASSERT_TRUE(SavePngFile(img, target.string()));
        }
        SimPlatform sim(root.string(), root.string());
        Game g(sim);
        CreateSurfaces(g);
        std::string error;
        EXPECT_FALSE(LoadSprites(g, error)) << c.file;
        // The game names it as it spells its paths, with a '/' after the folder on every system.
        EXPECT_NE(error.find(root.string() + "/assets/pictures/" + c.file), std::string::npos) << error;
        EXPECT_NE(error.find(c.mustSay), std::string::npos) << error;
        // Removing the folder lets the next case start from a fresh copy.
        fs::remove_all(root);
    }
}

}  // namespace
