// F12 on the real platform, headless: the window's picture saved unscaled and as shown into the
// player's pictures folder, never over a file, with a line on stderr and a flash; and where the
// pictures folder is.
#include <SDL.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "platform/common/system.hpp"
#include "platform/posix/pictures_folder.hpp"
#include "platform/sdl/sdl_platform.hpp"

namespace fs = std::filesystem;

namespace {

// Sets environment variables for a test's lifetime, and puts them back after.
class Env {
public:
    void Set(const char* name, const std::string& value) {
        Keep(name);
        setenv(name, value.c_str(), 1);
    }
    void Unset(const char* name) {
        Keep(name);
        unsetenv(name);
    }
    ~Env() {
        for (auto it = kept_.rbegin(); it != kept_.rend(); ++it)
            it->had ? setenv(it->name.c_str(), it->value.c_str(), 1) : unsetenv(it->name.c_str());
    }

private:
    struct Kept {
        std::string name, value;
        bool had;
    };
    void Keep(const char* name) {
        const char* v = std::getenv(name);
        kept_.push_back({name, v ? v : "", v != nullptr});
    }
    std::vector<Kept> kept_;
};

fs::path MadeTemp() {
    char dir[] = "/tmp/tb-shot-XXXXXX";
    return mkdtemp(dir) ? fs::path(dir) : fs::path();
}

void Write(const fs::path& path, const std::string& text) { std::ofstream(path) << text; }

std::string Read(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// A picture whose every pixel differs from its neighbours, in the game's 0x00BBGGRR.
Image Pattern() {
    Image img;
    img.width = 400;
    img.height = 360;
    for (int y = 0; y < img.height; ++y)
        for (int x = 0; x < img.width; ++x)
            img.pixels.push_back(static_cast<uint32_t>((x * 5 + y * 3) & 0xFF) |
                                 static_cast<uint32_t>((x * 11) & 0xFF) << 8 |
                                 static_cast<uint32_t>((y * 7 + 40) & 0xFF) << 16);
    return img;
}

// Where the pattern, at a whole factor, differs from the RGB rows given; -1 where it does not.
long FirstDifference(const Image& pattern, int factor, const uint8_t* rgb, int width, int height, int pitch) {
    if (width != pattern.width * factor || height != pattern.height * factor) return 0;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            uint32_t p = pattern.pixels[static_cast<size_t>(y / factor * pattern.width + x / factor)];
            const uint8_t* got = rgb + static_cast<ptrdiff_t>(y) * pitch + x * 3;
            if (got[0] != (p & 0xFF) || got[1] != ((p >> 8) & 0xFF) || got[2] != ((p >> 16) & 0xFF))
                return static_cast<long>(y) * width + x;
        }
    return -1;
}

// Whether the PNG at `path` is the pattern at `factor`.
bool IsPatternAt(const fs::path& path, const Image& pattern, int factor) {
    RgbaPicture loaded;
    std::string error;
    if (!LoadRgbaFile(path.string(), loaded, error)) return false;
    std::vector<uint8_t> rgb;
    for (size_t i = 0; i < loaded.rgba.size(); i += 4) rgb.insert(rgb.end(), &loaded.rgba[i], &loaded.rgba[i + 3]);
    return FirstDifference(pattern, factor, rgb.data(), loaded.width, loaded.height, loaded.width * 3) < 0;
}

class ScreenshotTest : public ::testing::Test {
protected:
    void SetUp() override {
        env_.Set("SDL_VIDEODRIVER", "dummy");
        env_.Set("SDL_AUDIODRIVER", "dummy");
        home_ = MadeTemp();
        ASSERT_FALSE(home_.empty());
        env_.Set("HOME", home_);
        env_.Set("XDG_CONFIG_HOME", home_ / "config");
        fs::create_directories(home_ / "config");
        // A folder name with a blank and an escaped quote, as user-dirs.dirs may hold one.
        Write(home_ / "config" / "user-dirs.dirs", "# made by the test\nXDG_PICTURES_DIR=\"$HOME/My \\\"Shots\\\"\"\n");
        shots_ = home_ / "My \"Shots\"" / "tidebreaker";
        Settings settings;
        settings.scale = 2;
        platform_ = std::make_unique<SdlPlatform>();
        platform_->UseSettings(settings, "", Settings());
        std::string error;
        ASSERT_TRUE(platform_->Open(error)) << error;
        Drain();
        platform_->Present(WindowId::Main, pattern_);
    }
    void TearDown() override {
        platform_.reset();
        fs::remove_all(home_);
    }
    // Everything queued now, over two of SDL's poll cycles: an event pushed while the window's own
    // were pending comes in the second.
    std::vector<InputEvent> Drain() {
        std::vector<InputEvent> out;
        InputEvent ev;
        for (int cycle = 0; cycle < 2; ++cycle)
            while (platform_->NextEvent(ev)) out.push_back(ev);
        return out;
    }
    void Press(SDL_Keycode sym, SDL_Scancode sc) {
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.windowID = platform_->SdlWindowId(WindowId::Main);
        e.key.state = SDL_PRESSED;
        e.key.keysym.scancode = sc;
        e.key.keysym.sym = sym;
        ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
    }
    // `ms` of waiting in the platform, events or not.
    void Pass(int64_t ms) {
        for (int64_t end = platform_->Tick() + ms; platform_->Tick() < end;) platform_->WaitUntil(end);
        Drain();
    }
    // F12, and what the game got of it and stderr said.
    std::string F12() {
        testing::internal::CaptureStderr();
        Press(SDLK_F12, SDL_SCANCODE_F12);
        for (const InputEvent& ev : Drain()) EXPECT_EQ(ev.kind, InputEvent::Kind::Resized) << "F12 reached the game";
        return testing::internal::GetCapturedStderr();
    }
    std::vector<std::string> Shots() {
        std::vector<std::string> names;
        if (fs::is_directory(shots_))
            for (const auto& entry : fs::directory_iterator(shots_)) names.push_back(entry.path().filename());
        std::sort(names.begin(), names.end());
        return names;
    }
    // Whether the main window shows the pattern at `factor` from (x, y), as presented now.
    bool WindowShowsPattern(int x, int y, int factor) { return WindowShows(pattern_, x, y, factor); }
    bool WindowShows(const Image& picture, int x, int y, int factor) {
        SDL_Renderer* r = SDL_GetRenderer(SDL_GetWindowFromID(platform_->SdlWindowId(WindowId::Main)));
        std::vector<uint8_t> rgb(static_cast<size_t>(400 * factor * 360 * factor * 3));
        SDL_Rect rect{x, y, 400 * factor, 360 * factor};
        return r && SDL_RenderReadPixels(r, &rect, SDL_PIXELFORMAT_RGB24, rgb.data(), 400 * factor * 3) == 0 &&
               FirstDifference(picture, factor, rgb.data(), 400 * factor, 360 * factor, 400 * factor * 3) < 0;
    }

    Env env_;
    fs::path home_, shots_;
    const Image pattern_ = Pattern();
    std::unique_ptr<SdlPlatform> platform_;
};

}  // namespace

// In the window at 2 and on the whole screen (the picture at 2 from (112, 24) of the dummy
// display's 1024 x 768): one PNG of the game's own 400 x 360 pixels and one as shown, named on
// stderr in one line, with a flash of the window that ends on time.
TEST_F(ScreenshotTest, F12SavesThePictureUnscaledAndAsShownWithANoticeAndAFlash) {
    struct Case {
        const char* where;
        int x, y;
    };
    for (const Case c : {Case{"window", 0, 0}, Case{"whole screen", 112, 24}}) {
        if (c.x > 0) {
            Press(SDLK_F11, SDL_SCANCODE_F11);
            Drain();
            Pass(300);  // any flash of the case before is over
        }
        ASSERT_TRUE(WindowShowsPattern(c.x, c.y, 2)) << c.where;
        const std::vector<std::string> before = Shots();
        const std::string said = F12();
        std::vector<std::string> made;
        for (const std::string& name : Shots())
            if (std::find(before.begin(), before.end(), name) == before.end()) made.push_back(name);
        ASSERT_EQ(made.size(), 2u) << c.where << ": " << said;
        std::sort(made.begin(), made.end(), [](const auto& a, const auto& b) { return a.size() < b.size(); });
        EXPECT_TRUE(IsPatternAt(shots_ / made[0], pattern_, 1)) << c.where << ": " << made[0];
        EXPECT_TRUE(IsPatternAt(shots_ / made[1], pattern_, 2)) << c.where << ": " << made[1];
        EXPECT_EQ(made[1], made[0].substr(0, made[0].size() - 4) + "-x2.png");
        EXPECT_EQ(said, "tidebreaker: screenshot saved as " + (shots_ / made[0]).string() + " and, as shown, " +
                            made[1] + "\n");
        EXPECT_FALSE(WindowShowsPattern(c.x, c.y, 2)) << c.where << ": no flash";
        Pass(300);
        EXPECT_TRUE(WindowShowsPattern(c.x, c.y, 2)) << c.where << ": the flash did not end";
    }
}

// A name that is taken, by a file or a link, is passed over: no file is replaced or written through.
TEST_F(ScreenshotTest, NeverOverAFileOrThroughALink) {
    fs::create_directories(shots_);
    // The names of this second and the next few, in case the clock moves on meanwhile.
    std::vector<std::string> stamps;
    for (std::time_t t = std::time(nullptr); stamps.size() < 5; ++t) {
        std::tm local{};
        localtime_r(&t, &local);
        char buf[32];
        std::strftime(buf, sizeof buf, "tidebreaker-%Y%m%d-%H%M%S", &local);
        stamps.push_back(buf);
    }
    for (const std::string& s : stamps) {
        Write(shots_ / (s + ".png"), "planted");
        fs::create_symlink(home_ / "victim", shots_ / (s + "-2-x2.png"));
    }
    const std::string said = F12();
    EXPECT_NE(said.find("-3.png and, as shown, "), std::string::npos) << said;
    EXPECT_FALSE(fs::exists(home_ / "victim")) << "written through a link";
    for (const std::string& s : stamps) {
        EXPECT_EQ(Read(shots_ / (s + ".png")), "planted") << s;
        EXPECT_FALSE(fs::exists(shots_ / (s + "-2.png"))) << s << ": half a pair left behind";
    }
}

// A folder that cannot be made costs one line, and no flash.
TEST_F(ScreenshotTest, AFolderThatCannotBeMadeIsSaidInOneLine) {
    Write(home_ / "plain", "a file where a folder should be");
    Write(home_ / "config" / "user-dirs.dirs", "XDG_PICTURES_DIR=\"$HOME/plain/pictures\"\n");
    EXPECT_EQ(F12(), "tidebreaker: cannot save a screenshot in " + (home_ / "plain/pictures/tidebreaker").string() +
                         " (Not a directory)\n");
    EXPECT_TRUE(WindowShowsPattern(0, 0, 2));
}

// user-dirs.dirs is read as data: a quoted path below $HOME or absolute counts, anything else is
// passed over for ~/Pictures, and nothing in it is run.
// A frame of play hands on only its changed blocks: the window then shows the new picture whole,
// those blocks taken from it and the rest still the last one's.
TEST_F(ScreenshotTest, ChangedBlocksAloneBringTheWindowUpToTheNewPicture) {
    Image next = pattern_;
    const std::vector<PixelRect> changed = {{50, 100, 90, 140}, {392, 0, 400, 8}};
    for (const PixelRect& r : changed)
        for (int y = r.y0; y < r.y1; ++y)
            for (int x = r.x0; x < r.x1; ++x)
                next.pixels[static_cast<size_t>(y) * 400 + static_cast<size_t>(x)] ^= 0xFFFFFF;
    platform_->PresentChanged(WindowId::Main, next, changed);
    EXPECT_TRUE(WindowShows(next, 0, 0, 2));
}

TEST(PicturesFolder, AsUserDirsNamesItElsePictures) {
    Env env;
    const fs::path home = MadeTemp();
    ASSERT_FALSE(home.empty());
    env.Set("HOME", home);
    env.Unset("XDG_CONFIG_HOME");
    fs::create_directories(home / ".config");
    struct Case {
        std::string file;  // empty: no user-dirs.dirs
        std::string folder;
    };
    const std::string pictures = (home / "Pictures").string();
    const Case cases[] = {
        {"", pictures},
        {"XDG_PICTURES_DIR=\"$HOME/Bilder\"\n", (home / "Bilder").string()},
        {"# comment\nXDG_DESKTOP_DIR=\"$HOME/Desktop\"\n  XDG_PICTURES_DIR = \"/srv/pics/\"\n", "/srv/pics"},
        {"XDG_PICTURES_DIR=\"$HOME/\"\n", pictures},  // the folder switched off
        {"XDG_PICTURES_DIR=\"pics\"\n", pictures},
        {"XDG_PICTURES_DIR=$HOME/unquoted\n", pictures},
        {"XDG_PICTURES_DIR=\"$HOMEWARD/x\"\n", pictures},
        {"XDG_PICTURES_DIR=\"$(touch " + (home / "ran").string() + ")\"\n", pictures},
        {"XDG_PICTURES_DIR=\"`touch ran`\"\n", pictures},
        {"XDG_PICTURES_DIR=\"$HOME/never closed\n", pictures},
    };
    for (const Case& c : cases) {
        fs::remove(home / ".config" / "user-dirs.dirs");
        if (!c.file.empty()) Write(home / ".config" / "user-dirs.dirs", c.file);
        EXPECT_EQ(PicturesFolder(), c.folder) << c.file;
    }
    EXPECT_FALSE(fs::exists(home / "ran"));
    fs::remove_all(home);
}
