// The game itself with a game controller: SDL's virtual joystick, plugged in, pressed and pulled
// out by lines on standard input, for the real-window test of the controller. Lines:
//   plug | unplug | down BUTTON | up BUTTON | press BUTTON | stick X
// BUTTON is a, start, left or right (the d-pad); X is the left stick, -32768..32767. It must lie in
// a program folder, beside the pictures, as the game does.
#include <SDL.h>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>

#include "platform/sdl/sdl_platform.hpp"
#include "runtime/frame_loop.hpp"
#include "runtime/startup.hpp"
#include "runtime/windows.hpp"
#include "state/game.hpp"

namespace {

int Button(const std::string& name) {
    if (name == "a") return SDL_CONTROLLER_BUTTON_A;
    if (name == "start") return SDL_CONTROLLER_BUTTON_START;
    if (name == "left") return SDL_CONTROLLER_BUTTON_DPAD_LEFT;
    if (name == "right") return SDL_CONTROLLER_BUTTON_DPAD_RIGHT;
    return -1;
}

// The buttons the game's controller has reported pressed, as SDL queues the events for it (on the
// game's thread, when it looks at its events). A press is held until the game has seen it: on a
// busy machine the game may not look within any fixed time, and a button let go unseen is lost.
std::mutex gSeenLock;
std::condition_variable gSeenChanged;
int gSeenDown = -1;

int WatchEvents(void*, SDL_Event* e) {
    if (e->type == SDL_CONTROLLERBUTTONDOWN) {
        std::lock_guard<std::mutex> hold(gSeenLock);
        gSeenDown = e->cbutton.button;
        gSeenChanged.notify_all();
    }
    return 0;
}

// Reads the orders until standard input ends; SDL's joystick calls lock for themselves.
void Drive() {
    int index = -1;
    SDL_Joystick* stick = nullptr;
    std::string line;
    while (std::getline(std::cin, line)) {
        std::istringstream words(line);
        std::string what, arg;
        words >> what >> arg;
        if (what == "plug" && !stick) {
            SDL_VirtualJoystickDesc desc;
            SDL_zero(desc);
            desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
            desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
            desc.naxes = SDL_CONTROLLER_AXIS_MAX;
            desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
            desc.name = "pad_player";
            index = SDL_JoystickAttachVirtualEx(&desc);
            stick = index >= 0 ? SDL_JoystickOpen(index) : nullptr;
            if (!stick) std::fprintf(stderr, "pad_player: no virtual controller: %s\n", SDL_GetError());
            // A button already down when the game opens its controller never reaches it as a
            // press: the next order waits until the game has opened it.
            SDL_JoystickID id = stick ? SDL_JoystickInstanceID(stick) : -1;
            auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
            while (stick && !SDL_GameControllerFromInstanceID(id) && std::chrono::steady_clock::now() < until)
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            if (stick && !SDL_GameControllerFromInstanceID(id))
                std::fprintf(stderr, "pad_player: the game did not open the controller within 20 s\n");
        } else if (what == "unplug" && stick) {
            SDL_JoystickClose(stick);
            SDL_JoystickDetachVirtual(index);
            stick = nullptr;
        } else if ((what == "down" || what == "up" || what == "press") && stick && Button(arg) >= 0) {
            if (what == "press") {
                std::lock_guard<std::mutex> hold(gSeenLock);
                gSeenDown = -1;
            }
            if (what != "up") SDL_JoystickSetVirtualButton(stick, Button(arg), 1);
            if (what == "press") {
                SDL_Event wake{};
                wake.type = SDL_USEREVENT;
                SDL_PushEvent(&wake);
                std::unique_lock<std::mutex> hold(gSeenLock);
                if (!gSeenChanged.wait_for(hold, std::chrono::seconds(20), [&] { return gSeenDown == Button(arg); }))
                    std::fprintf(stderr, "pad_player: the game did not see %s pressed within 20 s\n", arg.c_str());
            }
            if (what != "down") SDL_JoystickSetVirtualButton(stick, Button(arg), 0);
        } else if (what == "stick" && stick) {
            SDL_JoystickSetVirtualAxis(stick, SDL_CONTROLLER_AXIS_LEFTX, static_cast<Sint16>(std::atoi(arg.c_str())));
        } else {
            std::fprintf(stderr, "pad_player: cannot do '%s' now\n", line.c_str());
        }
        // The game's thread sees the change at its next look at SDL's events.
        SDL_Event wake{};
        wake.type = SDL_USEREVENT;
        SDL_PushEvent(&wake);
    }
}

}  // namespace

int main() {
    // No window manager gives the window the keyboard focus, without which SDL holds back a
    // controller's input.
    setenv("SDL_JOYSTICK_ALLOW_BACKGROUND_EVENTS", "1", 1);
    auto platform = std::make_unique<SdlPlatform>();
    std::string error;
    if (!platform->Open(error)) {
        std::fprintf(stderr, "pad_player: %s\n", error.c_str());
        return 1;
    }
    auto game = std::make_unique<Game>(*platform);
    ConnectWindows(*game);
    if (!LoadResources(*game)) return 1;
    SDL_AddEventWatch(WatchEvents, nullptr);
    std::thread(Drive).detach();
    return RunProgram(*game);
}
