/*
 * Turns the --record and --replay options into a run. TakeReplayOption collects them from a plain
 * argument loop, and PrepareReplayOptions loads the recording into gRecording before any window
 * opens. PlayOrReplay then wraps the opened platform in a replaying or recording platform around a
 * single RunGame. PlayOrReplay moves gRecording into the replayer, so PrepareReplayOptions must
 * run before it, and each load serves one showing. ReplayHelp names the automatic recordings
 * folder without making it.
 */
#include "app/replay_options.hpp"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>

#include "platform/os/os.hpp"
#include "platform/replay/recording_platform.hpp"
#include "platform/replay/recordings.hpp"
#include "platform/replay/replaying_platform.hpp"
#include "platform/sdl/sdl_platform.hpp"
#include "runtime/frame_loop.hpp"
#include "runtime/startup.hpp"
#include "runtime/windows.hpp"
#include "state/game.hpp"

namespace {

// Filled by PrepareReplayOptions: the recording to show.
Recording gRecording;

// Builds the game on whichever platform it is handed (real, recording or replaying) and connects
// its windows; 1 if the resources fail to load, else the frame loop's status.
int RunGame(Platform& platform) {
    auto game = std::make_unique<Game>(platform);
    ConnectWindows(*game);
    if (!LoadResources(*game)) return 1;
    return RunProgram(*game);
}

}  // namespace

int TakeReplayOption(int argc, char** argv, int& i, ReplayOptions& options, std::string& error) {
    std::string a = argv[i];
    if (a != "--record" && a != "--replay") return 0;
    // A --record or --replay that ends the command line has no file, so it is refused rather than
    // read past argv.
    if (i + 1 >= argc) {
        error = a + " needs a file";
        return -1;
    }
    (a == "--record" ? options.record : options.replay) = argv[++i];
    // The clash is checked after storing, so "--replay a --record b" and "--record b --replay a"
    // are both refused; a repeated --record simply takes the later file.
    if (!options.record.empty() && !options.replay.empty()) {
        error = "--record and --replay cannot go together";
        return -1;
    }
    return 1;
}

std::string ReplayHelp() {
    // Only named here: --help makes no folder.
    std::string folder = UserDataFolder(false);
    if (folder.empty()) return "\nRecordings: none are kept without a home folder.\n";
    folder += "/replays";
    // DATE-TIME is printed as written, as the pattern of the names, not filled in.
    return "\nRecordings: without --record the game records itself into\n  " + folder +
           "\nthe last run as last.tbr, and each run in which a score entered the high-score table as\n"
           "high-DATE-TIME.tbr (the newest " +
           std::to_string(kKeptHighScoreRecordings) + "). To watch your last game:\n  tidebreaker --replay " + folder +
           "/last.tbr\n";
}

bool PrepareReplayOptions(const ReplayOptions& options, std::string& error) {
    if (!options.replay.empty()) {
        if (!LoadRecording(options.replay, gRecording, error)) return false;
        // A recording that breaks off is still shown, with a warning; only a failed load stops the
        // start.
        if (!gRecording.ended)
            std::fprintf(stderr,
                         "tidebreaker: %s breaks off (its game did not end normally): showing it up to its "
                         "last whole moment\n",
                         options.replay.c_str());
    }
    // The file itself is made only once the game runs (a start that ends early leaves it as it was).
    return options.record.empty() || CanRecordInto(options.record, error);
}

int PlayOrReplay(SdlPlatform& platform, const ReplayOptions& options) {
    if (!options.replay.empty()) {
        // Only the file's name goes into the caption: "runs/a.tbr" gives "a.tbr", and a name
        // without a slash is used whole.
        const size_t slash = options.replay.rfind('/');
        platform.SetCaption("Tidebreaker I - replay of " +
                            (slash == std::string::npos ? options.replay : options.replay.substr(slash + 1)) +
                            " (arrows: speed, Esc: close)");
        ReplayingPlatform::Options o;
        o.realPace = true;
        ReplayingPlatform replayer(platform, std::move(gRecording), std::move(o));
        // A ReplayMismatch from the running game ends the show with status 2 and the file's name
        // in the message.
        try {
            return RunGame(replayer);
        } catch (const ReplayMismatch& e) {
            std::fprintf(stderr, "tidebreaker: %s: %s\n", options.replay.c_str(), e.what());
            return 2;
        }
    }
    std::string folder, temporary;
    std::FILE* out = nullptr;
    // Without --record the run goes into the recordings folder when there is one. With --record a
    // file that cannot be begun only warns, and `temporary` receives what KeepRecordingInto later
    // needs.
    if (options.record.empty()) {
        folder = RecordingsFolder();
        if (!folder.empty()) out = BeginAutoRecording(folder);
    } else if (!(out = BeginRecordingInto(options.record, temporary))) {
        std::fprintf(stderr, "tidebreaker: cannot record into %s (%s); playing unrecorded\n", options.record.c_str(),
                     std::strerror(errno));
    }
    if (!out) return RunGame(platform);  // nowhere to record: the game is played all the same
    RecordingPlatform recorder(platform, out, platform.Scale());
    int status = RunGame(recorder);
    // Finish is called once the game has returned; folder is non-empty only for an automatic
    // recording, since a missing folder already returned unrecorded.
    const bool complete = recorder.Finish();
    if (!folder.empty()) {
        KeepAutoRecording(folder, recorder.ScoresSaved(), complete);
        if (!complete)
            std::fprintf(stderr,
                         "tidebreaker: this run could not be recorded completely; %s keeps the recordings before\n",
                         folder.c_str());
    } else if (!KeepRecordingInto(options.record, temporary, complete)) {
        std::fprintf(stderr, "tidebreaker: the recording could not be written completely; %s is left as it was\n",
                     options.record.c_str());
    }
    // The game's own status is returned whatever became of its recording.
    return status;
}
