// A game controller on the real platform, headless: SDL's virtual joystick stands in for one,
// plugged in and pulled out while the game runs.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "platform/posix/settings.hpp"
#include "platform/sdl/sdl_platform.hpp"

namespace {

class SdlPadTest : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        // The dummy video driver gives no window the keyboard focus, without which SDL holds back
        // a controller's input.
        setenv("SDL_JOYSTICK_ALLOW_BACKGROUND_EVENTS", "1", 1);
        platform = std::make_unique<SdlPlatform>();
        std::string error;
        ASSERT_TRUE(platform->Open(error)) << error;
        Drain();
    }
    void TearDown() override {
        Unplug();
        platform.reset();
    }

    // A controller with every standard button and axis, as SDL maps a virtual one.
    void PlugIn() {
        SDL_VirtualJoystickDesc desc;
        SDL_zero(desc);
        desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
        desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
        desc.naxes = SDL_CONTROLLER_AXIS_MAX;
        desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
        desc.name = "test pad";
        desc.userdata = &looks_;
        desc.Update = [](void* looks) { ++*static_cast<int*>(looks); };
        index_ = SDL_JoystickAttachVirtualEx(&desc);
        ASSERT_GE(index_, 0) << SDL_GetError();
        ASSERT_TRUE(SDL_IsGameController(index_)) << "SDL found no mapping for the virtual controller";
        stick_ = SDL_JoystickOpen(index_);
        ASSERT_NE(stick_, nullptr) << SDL_GetError();
        Drain();
    }
    void Unplug() {
        if (!stick_) return;
        SDL_JoystickClose(stick_);
        stick_ = nullptr;
        SDL_JoystickDetachVirtual(index_);
        Drain();
    }
    void Button(SDL_GameControllerButton b, bool down) {
        ASSERT_EQ(SDL_JoystickSetVirtualButton(stick_, b, down ? 1 : 0), 0) << SDL_GetError();
    }
    void Axis(SDL_GameControllerAxis a, int16_t v) {
        ASSERT_EQ(SDL_JoystickSetVirtualAxis(stick_, a, v), 0) << SDL_GetError();
    }
    // What the platform hands the game for what the controller did since the last look.
    std::vector<InputEvent> Drain() {
        SDL_JoystickUpdate();
        std::vector<InputEvent> out;
        InputEvent ev;
        while (platform->NextEvent(ev)) out.push_back(ev);
        return out;
    }
    // The three polled keys, as one poll of the game's keyboard step sees them.
    std::string Poll() {
        std::string s;
        s += platform->KeyHeld(PollKey::Left) ? 'L' : '-';
        s += platform->KeyHeld(PollKey::Right) ? 'R' : '-';
        s += platform->KeyHeld(PollKey::Space) ? 'S' : '-';
        return s;
    }

    std::unique_ptr<SdlPlatform> platform;
    int looks_ = 0;  // how often SDL has looked at the controller's state
    int index_ = -1;
    SDL_Joystick* stick_ = nullptr;
};

// The d-pad and the south button through the key poll: held, and a tap between two polls seen once.
TEST_F(SdlPadTest, ButtonsSteerAndReleaseThroughTheKeyPoll) {
    PlugIn();
    struct Case {
        SDL_GameControllerButton button;
        const char* poll;
    } cases[] = {{SDL_CONTROLLER_BUTTON_DPAD_LEFT, "L--"},
                 {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, "-R-"},
                 {SDL_CONTROLLER_BUTTON_A, "--S"},
                 {SDL_CONTROLLER_BUTTON_B, "---"},
                 {SDL_CONTROLLER_BUTTON_DPAD_UP, "---"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(SDL_GameControllerGetStringForButton(c.button));
        Button(c.button, true);
        Drain();
        EXPECT_EQ(Poll(), c.poll) << "held";
        EXPECT_EQ(Poll(), c.poll) << "still held";
        Button(c.button, false);
        Drain();
        EXPECT_EQ(Poll(), "---") << "let go";
        Button(c.button, true);
        Drain();
        Button(c.button, false);
        Drain();
        EXPECT_EQ(Poll(), c.poll) << "tapped between two polls";
        EXPECT_EQ(Poll(), "---") << "the tap counted twice";
    }
}

// The left stick steers past its dead zone only; its other axes and the right stick do not.
TEST_F(SdlPadTest, TheLeftStickSteersPastItsDeadZone) {
    PlugIn();
    struct Case {
        SDL_GameControllerAxis axis;
        int16_t value;
        const char* poll;
    } cases[] = {{SDL_CONTROLLER_AXIS_LEFTX, -32768, "L--"}, {SDL_CONTROLLER_AXIS_LEFTX, -12000, "L--"},
                 {SDL_CONTROLLER_AXIS_LEFTX, -6000, "---"},  {SDL_CONTROLLER_AXIS_LEFTX, 6000, "---"},
                 {SDL_CONTROLLER_AXIS_LEFTX, 12000, "-R-"},  {SDL_CONTROLLER_AXIS_LEFTX, 32767, "-R-"},
                 {SDL_CONTROLLER_AXIS_LEFTY, 32767, "---"},  {SDL_CONTROLLER_AXIS_RIGHTX, -32768, "---"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(SDL_GameControllerGetStringForAxis(c.axis)) + " " + std::to_string(c.value));
        Axis(c.axis, c.value);
        Drain();
        EXPECT_EQ(Poll(), c.poll);
        Axis(c.axis, 0);
        Drain();
        Poll();  // a push between two polls counts once, as a tap does
        EXPECT_EQ(Poll(), "---") << "back at the centre";
    }
}

// A and Start reach the game as presses it dispatches; the other buttons do not.
TEST_F(SdlPadTest, AAndStartArePressesTheGameIsTold) {
    PlugIn();
    for (SDL_GameControllerButton b : {SDL_CONTROLLER_BUTTON_A, SDL_CONTROLLER_BUTTON_START, SDL_CONTROLLER_BUTTON_B,
                                       SDL_CONTROLLER_BUTTON_BACK, SDL_CONTROLLER_BUTTON_DPAD_LEFT}) {
        SCOPED_TRACE(SDL_GameControllerGetStringForButton(b));
        Button(b, true);
        std::vector<InputEvent> got = Drain();
        Button(b, false);
        EXPECT_TRUE(Drain().empty()) << "letting go is no press";
        if (b == SDL_CONTROLLER_BUTTON_A || b == SDL_CONTROLLER_BUTTON_START) {
            ASSERT_EQ(got.size(), 1u);
            EXPECT_EQ(got[0].kind, InputEvent::Kind::PadPress);
            EXPECT_EQ(got[0].window, WindowId::Main);
            EXPECT_EQ(got[0].pad, b == SDL_CONTROLLER_BUTTON_A ? PadButton::A : PadButton::Start);
        } else {
            EXPECT_TRUE(got.empty());
        }
        Poll();
    }
}

// While the game waits, the controller is looked at once a frame's time, not at every millisecond
// as SDL would with one plugged in; and a press ends a wait that has no other end near.
TEST_F(SdlPadTest, AWaitLooksAtTheControllerOnceAFrameAndAPressEndsIt) {
    PlugIn();
    looks_ = 0;
    const int64_t start = platform->Tick();
    for (const int64_t end = start + 290; platform->Tick() < end;) platform->WaitUntil(end);
    const int64_t waited = platform->Tick() - start;
    EXPECT_GE(looks_, 1) << "the controller was not looked at while the game waited";
    EXPECT_LE(looks_, waited / 29 + 2) << "looked at " << looks_ << " times in " << waited << " ms";

    Button(SDL_CONTROLLER_BUTTON_START, true);
    const int64_t from = platform->Tick();
    platform->WaitUntil(from + 20000);  // as the title screen waits: for the player alone
    EXPECT_LT(platform->Tick() - from, 20000) << "the press did not end the wait";
    InputEvent ev;
    ASSERT_TRUE(platform->NextEvent(ev));
    EXPECT_EQ(ev.kind, InputEvent::Kind::PadPress);
}

// A controller pulled out with its button and stick held leaves nothing held, and the platform
// lets it go; one plugged in during play works at once, and so does the same one plugged in again.
TEST_F(SdlPadTest, PluggedInAndPulledOutDuringPlay) {
    EXPECT_EQ(Poll(), "---");
    PlugIn();
    Button(SDL_CONTROLLER_BUTTON_A, true);
    Axis(SDL_CONTROLLER_AXIS_LEFTX, 32767);
    Drain();
    EXPECT_EQ(Poll(), "-RS");
    const SDL_JoystickID id = SDL_JoystickInstanceID(stick_);
    Unplug();
    EXPECT_EQ(Poll(), "---") << "held by a controller that is gone";
    EXPECT_EQ(SDL_JoystickFromInstanceID(id), nullptr) << "the platform still holds the controller pulled out";
    PlugIn();
    Button(SDL_CONTROLLER_BUTTON_DPAD_LEFT, true);
    Drain();
    EXPECT_EQ(Poll(), "L--");
}

// A player's mappings lie beside the settings, whatever the environment says or leaves out: without
// HOME that is the account's home, as for the settings.
TEST(ControllerMappings, LieBesideTheSettings) {
    struct Case {
        const char *config, *home;  // nullptr: unset
    };
    const Case cases[] = {
        {"/tmp/tb-config", "/tmp/tb-home"},
        {nullptr, "/tmp/tb-home"},
        {"relative", "/tmp/tb-home"},
        {nullptr, nullptr},
        {nullptr, "relative"},
    };
    const char* savedConfig = std::getenv("XDG_CONFIG_HOME");
    const char* savedHome = std::getenv("HOME");
    const std::string keptConfig = savedConfig ? savedConfig : "", keptHome = savedHome ? savedHome : "";
    for (const Case& c : cases) {
        auto put = [](const char* name, const char* value) { value ? setenv(name, value, 1) : unsetenv(name); };
        put("XDG_CONFIG_HOME", c.config);
        put("HOME", c.home);
        const std::string settings = SettingsFile();
        const std::string folder = settings.substr(0, settings.rfind('/') + 1);
        EXPECT_EQ(ControllerMappingsFile(), settings.empty() ? "" : folder + "gamecontrollerdb.txt")
            << "XDG_CONFIG_HOME=" << (c.config ? c.config : "(unset)") << " HOME=" << (c.home ? c.home : "(unset)");
    }
    savedConfig ? setenv("XDG_CONFIG_HOME", keptConfig.c_str(), 1) : unsetenv("XDG_CONFIG_HOME");
    savedHome ? setenv("HOME", keptHome.c_str(), 1) : unsetenv("HOME");
}

}  // namespace
