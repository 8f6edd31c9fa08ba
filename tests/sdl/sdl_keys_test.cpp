// The real platform's key events: each says which key it came from and whether it is the
// keyboard's auto-repeat, also for the character a key press types, which SDL sends apart.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstring>

#include "platform/sdl/sdl_platform.hpp"

namespace {

void PushKeyDown(SDL_Scancode sc, SDL_Keycode sym, bool repeat) {
    SDL_Event e;
    SDL_zero(e);
    e.type = SDL_KEYDOWN;
    e.key.state = SDL_PRESSED;
    e.key.repeat = repeat ? 1 : 0;
    e.key.keysym.scancode = sc;
    e.key.keysym.sym = sym;
    ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
}

void PushText(const char* text) {
    SDL_Event e;
    SDL_zero(e);
    e.type = SDL_TEXTINPUT;
    std::strncpy(e.text.text, text, sizeof e.text.text - 1);
    ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
}

// Events only: no display is needed.
TEST(SdlKeys, EveryPressSaysItsKeyAndWhetherItRepeats) {
    ASSERT_EQ(SDL_Init(SDL_INIT_EVENTS), 0) << SDL_GetError();
    {
        SdlPlatform p;
        p.SetTextInput(true);
        struct Case {
            SDL_Scancode sc;
            SDL_Keycode sym;
            const char* text;  // what the key types, sent after its key press; nullptr: nothing
            bool repeat;
            int code;
        } cases[] = {
            {SDL_SCANCODE_SPACE, SDLK_SPACE, " ", true, 32},
            {SDL_SCANCODE_SPACE, SDLK_SPACE, " ", false, 32},
            {SDL_SCANCODE_A, SDLK_a, "a", true, 'a'},
            {SDL_SCANCODE_RETURN, SDLK_RETURN, nullptr, true, 13},
            {SDL_SCANCODE_RETURN, SDLK_RETURN, nullptr, false, 13},
            {SDL_SCANCODE_ESCAPE, SDLK_ESCAPE, nullptr, true, 27},
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string("scancode ") + std::to_string(c.sc) + (c.repeat ? ", repeat" : ", fresh"));
            PushKeyDown(c.sc, c.sym, c.repeat);
            if (c.text) PushText(c.text);
            InputEvent ev;
            ASSERT_TRUE(p.NextEvent(ev));
            EXPECT_EQ(ev.kind, InputEvent::Kind::KeyPress);
            EXPECT_EQ(ev.code, c.code);
            EXPECT_EQ(ev.key, static_cast<int>(c.sc));
            EXPECT_EQ(ev.repeat, c.repeat);
            EXPECT_FALSE(p.NextEvent(ev));
        }
        // Text that no key press announced (an input method's) is a fresh press of no known key.
        PushText("b");
        InputEvent ev;
        ASSERT_TRUE(p.NextEvent(ev));
        EXPECT_EQ(ev.text, "b");
        EXPECT_EQ(ev.key, 0);
        EXPECT_FALSE(ev.repeat);
        p.SetTextInput(false);
    }
    SDL_Quit();
}

}  // namespace
