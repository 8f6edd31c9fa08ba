// The game: a real window on the SDL platform, and its command line.
#include <getopt.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include "app/replay_options.hpp"
#include "platform/os/os.hpp"
#include "platform/posix/settings.hpp"
#include "platform/posix/standard_streams.hpp"
#include "platform/sdl/sdl_platform.hpp"

namespace {

void PrintUsage(FILE* out) {
    std::fputs(
        "Usage: tidebreaker [OPTION]...\n"
        "Tidebreaker I: steer a warship and sink submarines with depth charges.\n"
        "\n"
        "  --scale N      draw the game N times as large, N from 1 to 8, or auto (the default):\n"
        "                 the largest that fits three quarters of the screen's height\n"
        "  --fullscreen   play on the whole screen (F11 or Alt+Enter switches while playing)\n"
        "  --windowed     play in a window\n"
        "  --mute         start with the sound off (M switches it while playing)\n"
        "  --record FILE  record this run into FILE (see Recordings below)\n"
        "  --replay FILE  watch a recorded run in the window; Esc or the close box stops it\n"
        "  --help         show this help and end\n"
        "  --version      show the version and end\n"
        "\n"
        "The choices given here are remembered for the next start. Options may be written\n"
        "--scale=N, shortened while they stay unambiguous (--full), and -- ends them.\n",
        out);
    std::fputs(ReplayHelp().c_str(), out);
}

// Where the player's files are, as the game will look for them; nothing is made on disk.
void PrintFiles() {
    std::string settings = SettingsFile();
    std::string dir = ExecutableDir();
    std::string scores = dir + "/data.dat";
    bool elsewhere = RegularFileExists(dir + "/installed") || (!FileWritable(scores) && !FolderTakesFiles(dir));
    if (elsewhere && !UserDataFolder(false).empty()) scores = UserDataFolder(false) + "/data.dat";
    std::printf("\nFiles:\n  settings     %s\n  high scores  %s\n",
                settings.empty() ? "(none: no home folder)" : settings.c_str(), scores.c_str());
}

// 2 for a command line the game does not understand, as usual for command-line programs.
int BadUsage(const std::string& why) {
    std::fprintf(stderr, "tidebreaker: %s\n", why.c_str());
    PrintUsage(stderr);
    return 2;
}

// A whole number from 1 to kMaxScale, or "auto" (0: the display's default).
bool ParseScale(const char* text, int& scale) {
    if (std::strcmp(text, "auto") == 0) {
        scale = 0;
        return true;
    }
    if (std::strlen(text) != 1 || text[0] < '1' || text[0] > '0' + kMaxScale) return false;
    scale = text[0] - '0';
    return true;
}

// getopt_long's values for the options that have no letter.
enum : int { kVersion = 256, kScale, kFullscreen, kWindowed, kMute, kRecord, kReplay };
const option kOptions[] = {{"help", no_argument, nullptr, 'h'},
                           {"version", no_argument, nullptr, kVersion},
                           {"scale", required_argument, nullptr, kScale},
                           {"fullscreen", no_argument, nullptr, kFullscreen},
                           {"windowed", no_argument, nullptr, kWindowed},
                           {"mute", no_argument, nullptr, kMute},
                           {"record", required_argument, nullptr, kRecord},
                           {"replay", required_argument, nullptr, kReplay},
                           {nullptr, 0, nullptr, 0}};

const char* LongName(int value) {
    for (const option& o : kOptions)
        if (o.name && o.val == value) return o.name;
    return "";
}

const std::string kScaleRange = "a number from 1 to " + std::to_string(kMaxScale) + ", or auto";

// Why getopt_long refused the option before optind: it needs a value, takes none, or is not ours.
std::string Refused(int result, char** argv) {
    if (result == ':')
        return "--" + std::string(LongName(optopt)) + (optopt == kScale ? " needs " + kScaleRange : " needs a file");
    std::string text = argv[optind - 1];
    if (optopt != 0 && text.rfind("--", 0) == 0) return "--" + std::string(LongName(optopt)) + " takes no value";
    if (optopt != 0) return std::string("unknown option '-") + static_cast<char>(optopt) + "'";
    // Not ours, or the start of more than one of ours (--re).
    int starts = 0;
    for (const option& o : kOptions)
        if (o.name && text.size() > 2 && ("--" + std::string(o.name)).rfind(text.substr(0, text.find('=')), 0) == 0)
            ++starts;
    return (starts > 1 ? "ambiguous option '" : "unknown option '") + text + "'";
}

}  // namespace

int ProgramMain(int argc, char** argv) {
    OpenStandardStreams();
    // The command line changes the settings read from the file; what it says is the player's latest
    // choice and is kept (by the platform, once the window shows that it fits).
    std::string settingsFile = SettingsFile();
    std::string warning;
    Settings settings = LoadSettings(settingsFile, warning);
    const Settings fromFile = settings;
    ReplayOptions replay;
    opterr = 0;  // the messages are ours
    for (int c; (c = getopt_long(argc, argv, ":h", kOptions, nullptr)) != -1;) {
        switch (c) {
            case 'h':
                PrintUsage(stdout);
                PrintFiles();
                return 0;
            case kVersion: std::printf("tidebreaker %s\n", TIDEBREAKER_VERSION); return 0;
            case kFullscreen: settings.fullscreen = true; break;
            case kWindowed: settings.fullscreen = false; break;
            case kMute: settings.muted = true; break;
            case kScale:
                if (!ParseScale(optarg, settings.scale))
                    return BadUsage(std::string("bad scale '") + optarg + "': " + kScaleRange);
                break;
            case kRecord:
            case kReplay:
                if (!*optarg) return BadUsage("--" + std::string(LongName(c)) + " needs a file");
                (c == kRecord ? replay.record : replay.replay) = optarg;
                if (!replay.record.empty() && !replay.replay.empty())
                    return BadUsage("--record and --replay cannot go together");
                break;
            default: return BadUsage(Refused(c, argv));
        }
    }
    // The game takes no arguments besides its options.
    if (optind < argc) return BadUsage("unknown option '" + std::string(argv[optind]) + "'");
    if (!warning.empty()) std::fprintf(stderr, "tidebreaker: %s; using the default settings\n", warning.c_str());
    std::string error;
    if (!PrepareReplayOptions(replay, error)) {
        std::fprintf(stderr, "tidebreaker: %s\n", error.c_str());
        return 2;
    }

    auto platform = std::make_unique<SdlPlatform>();
    if (!platform->HasDisplay(error)) {
        std::fprintf(stderr, "tidebreaker: %s\n", error.c_str());
        return 1;
    }
    // A second instance of the same user leaves before any window shows, and the first plays on
    // undisturbed; only the terminal hears why this start ended. A game that cannot tell whether it
    // is the only one does not start either: two games would lose each other's scores. Watching a
    // recording changes no file of the player's, so it may run beside a game.
    if (replay.replay.empty()) {
        std::string why;
        InstanceLock lock = TakeInstanceLock(&why);
        if (lock == InstanceLock::HeldElsewhere) {
            std::fprintf(stderr, "tidebreaker: the game is already running\n");
            return 0;
        }
        if (lock == InstanceLock::Unavailable) {
            std::fprintf(stderr, "tidebreaker: cannot take the lock that keeps a second game off your scores (%s)\n",
                         why.c_str());
            return 1;
        }
        // The only game of this user now: what a save killed half way left beside the settings goes.
        RemoveStaleTemporaries(settingsFile);
    }
    // Watching a recording keeps nothing: the options and the keys (M, F11) act on this show only.
    const std::string keepIn = replay.replay.empty() ? settingsFile : std::string();
    platform->UseSettings(settings, keepIn, fromFile);
    if (!platform->Open(error)) {
        std::fprintf(stderr, "tidebreaker: %s\n", error.c_str());
        return 1;
    }
    return PlayOrReplay(*platform, replay);
}
