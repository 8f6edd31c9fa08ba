// The game: a real window on the SDL platform.
#include <cstdio>
#include <memory>
#include <string>

#include "platform/sdl/sdl_platform.hpp"
#include "runtime/frame_loop.hpp"
#include "runtime/startup.hpp"
#include "runtime/windows.hpp"
#include "state/game.hpp"

int main() {
    auto platform = std::make_unique<SdlPlatform>();
    std::string error;
    if (!platform->HasDisplay(error)) {
        std::fprintf(stderr, "tidebreaker: %s\n", error.c_str());
        return 1;
    }
    // A second instance of the same user leaves before any window shows, and the first plays on
    // undisturbed; only the terminal hears why this start ended.
    if (!platform->IsOnlyInstance()) {
        std::fprintf(stderr, "tidebreaker: the game is already running\n");
        return 0;
    }
    if (!platform->Open(error)) {
        std::fprintf(stderr, "tidebreaker: %s\n", error.c_str());
        return 1;
    }
    auto game = std::make_unique<Game>(*platform);
    ConnectWindows(*game);
    if (!LoadResources(*game)) return 1;
    return RunProgram(*game);
}
