// The game in a page: the browser's platform, the page's arguments (--replay FILE to watch a
// recording the player loaded, --mute), and the page told how the game ended.
#include <sys/stat.h>

#include <cstdio>
#include <string>

#include "app/replay_options.hpp"
#include "platform/posix/settings.hpp"
#include "platform/web/web_platform.hpp"

int main(int argc, char** argv) {
    // Emscripten's file system starts with a mask that makes new files unreadable, the safe
    // replacement's temporary file among them.
    umask(022);
    std::string settingsFile = SettingsFile();
    std::string warning;
    Settings settings = LoadSettings(settingsFile, warning);
    if (!warning.empty()) std::fprintf(stderr, "tidebreaker: %s; using the default settings\n", warning.c_str());
    ReplayOptions replay;
    for (int i = 1; i < argc; ++i) {
        std::string why;
        if (int taken = TakeReplayOption(argc, argv, i, replay, why)) {
            if (taken < 0) {
                std::fprintf(stderr, "tidebreaker: %s\n", why.c_str());
                return 2;
            }
        } else if (std::string(argv[i]) == "--mute") {
            settings.muted = true;
        }
    }
    std::string error;
    if (!PrepareReplayOptions(replay, error)) {
        std::fprintf(stderr, "tidebreaker: %s\n", error.c_str());
        return 2;
    }
    WebPlatform platform;
    // Watching a recording changes no file of the player's, so it may run beside a game.
    if (replay.replay.empty() && !platform.IsOnlyInstance()) {
        platform.TellPage("busy", "");
        return 0;
    }
    if (!replay.replay.empty()) platform.Watching();
    // The page's picture has its own size; the scale and the whole screen are the page's affair.
    settings.scale = 0;
    settings.fullscreen = false;
    platform.UseSettings(settings, settingsFile);
    if (!platform.OpenCanvas(error)) {
        std::fprintf(stderr, "tidebreaker: %s\n", error.c_str());
        return 1;
    }
    const int status = PlayOrReplay(platform, replay);
    platform.Persist();
    platform.TellPage("ended", std::to_string(status));
    return status;
}
