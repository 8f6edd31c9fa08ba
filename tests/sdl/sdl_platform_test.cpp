// The real platform's translation of SDL events, headless: SDL's dummy video driver, events pushed
// into SDL's queue as the window system would deliver them.
#include <SDL.h>
#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/sdl/sdl_platform.hpp"

namespace {

class SdlPlatformTest : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        platform = std::make_unique<SdlPlatform>();
        platform->UseSettings(settings, "", Settings());  // nothing in a settings file
        std::string error;
        ASSERT_TRUE(platform->Open(error)) << error;
        SDL_PumpEvents();
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);  // the window's own start-up events
    }

    void Key(SDL_EventType type, SDL_Scancode sc, SDL_Keycode sym, WindowId w = WindowId::Main) {
        SDL_Event e{};
        e.type = type;
        e.key.windowID = platform->SdlWindowId(w);
        e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
        e.key.keysym.scancode = sc;
        e.key.keysym.sym = sym;
        ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
    }
    void Text(const char* utf8) {
        SDL_Event e{};
        e.type = SDL_TEXTINPUT;
        e.text.windowID = platform->SdlWindowId(WindowId::Main);
        SDL_strlcpy(e.text.text, utf8, sizeof e.text.text);
        ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
    }
    void WindowEvent(WindowId w, SDL_WindowEventID what) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.windowID = platform->SdlWindowId(w);
        e.window.event = static_cast<Uint8>(what);
        ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
    }
    // Everything the platform hands the game for what is queued now.
    std::vector<InputEvent> Drain() {
        std::vector<InputEvent> out;
        InputEvent ev;
        while (platform->NextEvent(ev)) out.push_back(ev);
        return out;
    }

    void Mouse(SDL_EventType type, int x, int y) {
        SDL_Event e{};
        e.type = type;
        if (type == SDL_MOUSEMOTION) {
            e.motion.windowID = platform->SdlWindowId(WindowId::Main);
            e.motion.x = x;
            e.motion.y = y;
        } else {
            e.button.windowID = platform->SdlWindowId(WindowId::Main);
            e.button.button = SDL_BUTTON_LEFT;
            e.button.x = x;
            e.button.y = y;
        }
        ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
    }
    SDL_Window* MainWindow() { return SDL_GetWindowFromID(platform->SdlWindowId(WindowId::Main)); }
    std::pair<int, int> MainSize() {
        int w = 0, h = 0;
        SDL_GetWindowSize(MainWindow(), &w, &h);
        return {w, h};
    }

    Settings settings;
    std::unique_ptr<SdlPlatform> platform;
};

// Scale 2: a window of 800 x 720 on the dummy driver's 1024 x 768 display, whose whole screen
// then shows the picture at 2 from (112, 24).
class ScaledPlatformTest : public SdlPlatformTest {
protected:
    ScaledPlatformTest() { settings.scale = 2; }
};

// Scale 3 asked for, which does not fit that display.
class TooLargePlatformTest : public SdlPlatformTest {
protected:
    TooLargePlatformTest() {
        settings.scale = 3;
        testing::internal::CaptureStderr();
    }
};

}  // namespace

// A tap shorter than a frame, down and up between two polls, still counts at the next poll, once.
TEST_F(SdlPlatformTest, ATapBetweenTwoPollsIsSeenByTheNextPollOnly) {
    struct Case {
        PollKey key;
        SDL_Scancode sc;
        SDL_Keycode sym;
    };
    const Case cases[] = {{PollKey::Left, SDL_SCANCODE_LEFT, SDLK_LEFT},
                          {PollKey::Right, SDL_SCANCODE_RIGHT, SDLK_RIGHT},
                          {PollKey::Space, SDL_SCANCODE_SPACE, SDLK_SPACE}};
    for (const Case& c : cases) {
        for (PollKey k : {PollKey::Left, PollKey::Right, PollKey::Space}) platform->KeyHeld(k);
        Key(SDL_KEYDOWN, c.sc, c.sym);
        Key(SDL_KEYUP, c.sc, c.sym);
        Drain();
        for (PollKey k : {PollKey::Left, PollKey::Right, PollKey::Space})
            EXPECT_EQ(platform->KeyHeld(k), k == c.key)
                << "tap of scancode " << c.sc << ", poll of key " << static_cast<int>(k);
        EXPECT_FALSE(platform->KeyHeld(c.key)) << "scancode " << c.sc << " counted twice";
    }
}

// What reaches SDL only when the display server is asked (here a close request, which SDL's signal
// handler leaves for the next ask) comes at the first poll of a later millisecond, never only at a wait.
TEST_F(SdlPlatformTest, WhatTheDisplayServerHoldsComesAtAPollOfTheNextTick) {
    EXPECT_TRUE(Drain().empty());
    const Uint64 asked = SDL_GetTicks64();
    ASSERT_EQ(raise(SIGTERM), 0);
    while (SDL_GetTicks64() == asked) SDL_Delay(1);
    InputEvent ev;
    ASSERT_TRUE(platform->NextEvent(ev)) << "the close waited for a wait";
    EXPECT_EQ(ev.kind, InputEvent::Kind::Close);
}

// Typed characters and the caret keys reach the game only while the name box has the focus.
TEST_F(SdlPlatformTest, TextOnlyWhileTheNameBoxHasTheFocus) {
    auto typeAndHome = [&] {
        Text("a");
        Key(SDL_KEYDOWN, SDL_SCANCODE_HOME, SDLK_HOME);
        return Drain();
    };
    EXPECT_TRUE(typeAndHome().empty()) << "text before the name box had the focus";
    platform->SetTextInput(true);
    std::vector<InputEvent> got = typeAndHome();
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[0].kind, InputEvent::Kind::KeyPress);
    EXPECT_EQ(got[0].text, "a");
    EXPECT_EQ(got[1].kind, InputEvent::Kind::EditKey);
    EXPECT_EQ(got[1].edit, EditKey::Home);
    platform->SetTextInput(false);
    EXPECT_TRUE(typeAndHome().empty()) << "text after the name box lost the focus";
}

TEST_F(SdlPlatformTest, EscEnterKeypadEnterAndBackspaceGiveTheirCharacterCodes) {
    struct Case {
        SDL_Scancode sc;
        SDL_Keycode sym;
        int code;
    };
    const Case cases[] = {{SDL_SCANCODE_ESCAPE, SDLK_ESCAPE, 27},
                          {SDL_SCANCODE_RETURN, SDLK_RETURN, 13},
                          {SDL_SCANCODE_KP_ENTER, SDLK_KP_ENTER, 13},
                          {SDL_SCANCODE_BACKSPACE, SDLK_BACKSPACE, 8}};
    for (const Case& c : cases) {
        Key(SDL_KEYDOWN, c.sc, c.sym);
        std::vector<InputEvent> got = Drain();
        ASSERT_EQ(got.size(), 1u) << "key " << SDL_GetKeyName(c.sym);
        EXPECT_EQ(got[0].kind, InputEvent::Kind::KeyPress);
        EXPECT_EQ(got[0].code, c.code) << "key " << SDL_GetKeyName(c.sym);
    }
}

// One text event may carry several characters (an input method, a paste): one key press each.
TEST_F(SdlPlatformTest, Utf8TextComesAsOneKeyPressPerCharacter) {
    platform->SetTextInput(true);
    Text("a\xC3\xA9\xE2\x82\xAC\xF0\x9F\x8C\x8A");  // a, e acute, euro sign, water wave
    std::vector<InputEvent> got = Drain();
    const std::vector<std::string> want = {"a", "\xC3\xA9", "\xE2\x82\xAC", "\xF0\x9F\x8C\x8A"};
    ASSERT_EQ(got.size(), want.size());
    for (size_t i = 0; i < want.size(); ++i) {
        EXPECT_EQ(got[i].kind, InputEvent::Kind::KeyPress);
        EXPECT_EQ(got[i].text, want[i]);
        EXPECT_EQ(got[i].code, static_cast<unsigned char>(want[i][0]));
    }
}

// The close box of each window closes that window; a quit request from the system closes the game.
TEST_F(SdlPlatformTest, CloseEventsNameTheirWindow) {
    platform->ShowHighWindow(true, false);
    Drain();
    WindowEvent(WindowId::High, SDL_WINDOWEVENT_CLOSE);
    WindowEvent(WindowId::Main, SDL_WINDOWEVENT_CLOSE);
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    ASSERT_EQ(SDL_PushEvent(&quit), 1);
    std::vector<InputEvent> got = Drain();
    ASSERT_EQ(got.size(), 3u);
    const WindowId want[] = {WindowId::High, WindowId::Main, WindowId::Main};
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(got[i].kind, InputEvent::Kind::Close) << i;
        EXPECT_EQ(got[i].window, want[i]) << i;
    }
}

// A window losing the keyboard comes to the game where the settings pause on it; where the
// keyboard went, if to one of the game's windows, comes as Activated. A hidden window's loss is
// none: the game hid it.
TEST_F(SdlPlatformTest, AFocusLossComesWhereTheSettingsPauseOnIt) {
    using K = InputEvent::Kind;
    platform->ShowHighWindow(true, false);
    for (bool pause : {true, false}) {
        SCOPED_TRACE(pause ? "pause_on_focus_loss=true" : "pause_on_focus_loss=false");
        settings.pauseOnFocusLoss = pause;
        platform->UseSettings(settings, "");
        Drain();
        WindowEvent(WindowId::Main, SDL_WINDOWEVENT_FOCUS_LOST);
        WindowEvent(WindowId::High, SDL_WINDOWEVENT_FOCUS_GAINED);
        WindowEvent(WindowId::High, SDL_WINDOWEVENT_FOCUS_LOST);
        WindowEvent(WindowId::Main, SDL_WINDOWEVENT_FOCUS_GAINED);
        std::vector<InputEvent> got = Drain();
        std::vector<std::pair<K, WindowId>> want = {{K::FocusLost, WindowId::Main},
                                                    {K::Activated, WindowId::High},
                                                    {K::FocusLost, WindowId::High},
                                                    {K::Activated, WindowId::Main}};
        if (!pause) std::erase_if(want, [](const auto& w) { return w.first == K::FocusLost; });
        ASSERT_EQ(got.size(), want.size());
        for (size_t i = 0; i < got.size(); ++i) {
            EXPECT_EQ(got[i].kind, want[i].first) << i;
            EXPECT_EQ(got[i].window, want[i].second) << i;
        }
    }
    settings.pauseOnFocusLoss = true;
    platform->UseSettings(settings, "");
    platform->ShowHighWindow(false, false);
    Drain();
    WindowEvent(WindowId::High, SDL_WINDOWEVENT_FOCUS_LOST);
    EXPECT_TRUE(Drain().empty());
}

// Clicks reach the game pixel drawn under them, at the window's scale and on the whole screen, where
// one on the black border reaches nothing; F11 and Alt+Enter switch, and reach the game as no key.
TEST_F(ScaledPlatformTest, ClicksLandOnWhatIsDrawnUnderThemInAWindowAndOnTheWholeScreen) {
    using Size = std::pair<int, int>;
    struct Click {
        int x, y;
        bool hit;
        int gameX, gameY;
    };
    auto clicks = [&](const char* where, std::initializer_list<Click> list) {
        for (const Click& c : list) {
            Mouse(SDL_MOUSEBUTTONUP, c.x, c.y);
            std::vector<InputEvent> got;
            for (const InputEvent& ev : Drain())
                if (ev.kind != InputEvent::Kind::Resized) got.push_back(ev);
            ASSERT_EQ(got.size(), c.hit ? 1u : 0u) << where << ": click at " << c.x << "," << c.y;
            if (!c.hit) continue;
            EXPECT_EQ(got[0].kind, InputEvent::Kind::Click);
            EXPECT_EQ(got[0].x, c.gameX) << where << ": click at " << c.x << "," << c.y;
            EXPECT_EQ(got[0].y, c.gameY) << where << ": click at " << c.x << "," << c.y;
        }
    };
    EXPECT_EQ(MainSize(), Size(800, 720));
    clicks("window", {{210, 244, true, 105, 122}, {211, 245, true, 105, 122}, {799, 719, true, 399, 359}});

    Key(SDL_KEYDOWN, SDL_SCANCODE_F11, SDLK_F11);
    for (const InputEvent& ev : Drain()) EXPECT_EQ(ev.kind, InputEvent::Kind::Resized) << "F11 reached the game";
    EXPECT_TRUE(SDL_GetWindowFlags(MainWindow()) & SDL_WINDOW_FULLSCREEN);
    EXPECT_EQ(MainSize(), Size(1024, 768));
    clicks("whole screen", {{112 + 210, 24 + 244, true, 105, 122},
                            {112, 24, true, 0, 0},
                            {315, 366 - 24 * 10, true, 101, 51},
                            {111, 400, false, 0, 0},
                            {912, 400, false, 0, 0},
                            {500, 23, false, 0, 0},
                            {500, 744, false, 0, 0}});

    SDL_Event altEnter{};
    altEnter.type = SDL_KEYDOWN;
    altEnter.key.windowID = platform->SdlWindowId(WindowId::Main);
    altEnter.key.keysym.scancode = SDL_SCANCODE_RETURN;
    altEnter.key.keysym.sym = SDLK_RETURN;
    altEnter.key.keysym.mod = KMOD_LALT;
    ASSERT_EQ(SDL_PushEvent(&altEnter), 1);
    for (const InputEvent& ev : Drain())
        EXPECT_EQ(ev.kind, InputEvent::Kind::Resized) << "Alt+Enter reached the game (Enter pauses)";
    EXPECT_FALSE(SDL_GetWindowFlags(MainWindow()) & SDL_WINDOW_FULLSCREEN);
    EXPECT_EQ(MainSize(), Size(800, 720));
    clicks("window again", {{210, 244, true, 105, 122}});
}

// A size imposed from outside reaches the game, which puts the window's own size back.
TEST_F(ScaledPlatformTest, AnOutsideResizeIsUndoneAtTheScaleInUse) {
    SDL_SetWindowSize(MainWindow(), 700, 500);
    std::vector<InputEvent> got = Drain();
    bool resized = false;
    for (const InputEvent& ev : got) resized = resized || ev.kind == InputEvent::Kind::Resized;
    EXPECT_TRUE(resized);
    platform->SetMainWindowSize();
    EXPECT_EQ(MainSize(), std::make_pair(800, 720));
}

// A scale whose window would not fit the screen opens the largest that does, says so in one line,
// and is not the one remembered.
TEST_F(TooLargePlatformTest, OpensTheLargestScaleThatFitsAndSaysSo) {
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_EQ(MainSize(), std::make_pair(800, 720));
    EXPECT_EQ(platform->Scale(), 2);
    EXPECT_EQ(said, "tidebreaker: a window at scale 3 does not fit the screen (1024 x 768); playing at 2\n");
    EXPECT_EQ(platform->CurrentSettings().scale, 0) << "the scale that does not fit is to be remembered";
}
