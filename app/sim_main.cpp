// tidebreaker-sim: runs the game's own code on the simulated platform from a scenario script.
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <string>

#include "platform/common/system.hpp"
#include "platform/os/os.hpp"
#include "platform/replay/recording_platform.hpp"
#include "platform/replay/recordings.hpp"
#include "platform/replay/replaying_platform.hpp"
#include "platform/sim/sim_platform.hpp"
#include "runtime/events.hpp"
#include "runtime/frame_loop.hpp"
#include "runtime/startup.hpp"
#include "runtime/windows.hpp"
#include "sim/script_runner.hpp"
#include "state/game.hpp"

namespace fs = std::filesystem;

int ProgramMain(int argc, char** argv) {
    std::string dir, script, recordFile, replayFile;
    // --record after --replay (or the reverse), --dir or --record without a value, any other
    // argument starting with a dash, and a second SCRIPT all fall through to the usage text and
    // status 2.
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--dir" && i + 1 < argc) dir = argv[++i];
        else if (a == "--record" && i + 1 < argc && replayFile.empty()) recordFile = argv[++i];
        else if (a == "--replay" && i + 1 < argc && recordFile.empty()) replayFile = argv[++i];
        else if (a == "--help" || a == "-h" || (!a.empty() && a[0] == '-') || !script.empty()) {
            std::fprintf(stderr,
                         "usage: tidebreaker-sim [--dir DIR] [--record FILE] [SCRIPT]\n"
                         "       tidebreaker-sim [--dir DIR] --replay FILE [SCRIPT]\n"
                         "  --record FILE  record the run's platform answers and the script's changes\n"
                         "  --replay FILE  replay a recording, then run SCRIPT on the state it ends in; the\n"
                         "                 script's leading `check on` judges every frame of the replay\n");
            return 2;
        } else script = a;
    }
    Recording recording;
    if (!replayFile.empty()) {
        std::string error;
        if (!LoadRecording(replayFile, recording, error)) {
            std::fprintf(stderr, "tidebreaker-sim: %s\n", error.c_str());
            return 2;
        }
        // A recording that breaks off is still replayed, with a warning; only a failed load ends
        // with status 2.
        if (!recording.ended)
            std::fprintf(stderr,
                         "tidebreaker-sim: %s breaks off (its game did not end normally): replaying it up to "
                         "its last whole moment\n",
                         replayFile.c_str());
    }
    std::FILE* recordTo = nullptr;
    // Unlike the game, which plays on unrecorded, the simulator stops with status 2 when the
    // recording file cannot be opened.
    if (!recordFile.empty() && !(recordTo = OpenRecordingFile(recordFile))) {
        std::fprintf(stderr, "tidebreaker-sim: cannot write %s: %s\n", recordFile.c_str(), std::strerror(errno));
        return 2;
    }
    bool temporary = dir.empty();
    if (temporary) {
        // A fresh folder of our own, so a run never touches a player's scores.
        std::string tmpl = os::Utf8Of(fs::temp_directory_path() / "tidebreaker-sim-XXXXXX");
        // mkdtemp replaces the XXXXXX in place, so tmpl then names the new folder; the sound
        // subfolder's failure is ignored through ec.
        if (!mkdtemp(tmpl.data())) {
            std::perror("tidebreaker-sim: cannot make a temporary folder");
            return 2;
        }
        dir = tmpl;
        std::error_code ec;
        fs::create_directories(os::Utf8Path(dir) / "sound", ec);
    } else if (!fs::is_directory(os::Utf8Path(dir))) {
        std::fprintf(stderr, "tidebreaker-sim: %s is not a folder\n", dir.c_str());
        return 2;
    }

    std::ifstream file;
    if (!script.empty()) {
        file.open(script, std::ios::binary);
        if (!file) {
            std::fprintf(stderr, "tidebreaker-sim: cannot read %s\n", script.c_str());
            return 2;
        }
    }
    // Without SCRIPT the script is read from standard input.
    std::istream& in = script.empty() ? std::cin : file;

    int status;
    {
        auto sim = std::make_unique<SimPlatform>(ExecutableDir(), dir);
        sim->playerFolder = os::Utf8Of(os::Utf8Path(dir) / "player");
        std::unique_ptr<RecordingPlatform> recorder;
        std::unique_ptr<ReplayingPlatform> replayer;
        std::unique_ptr<ScriptRunner> runner;
        Platform* platform = sim.get();
        if (recordTo) {
            // At most one wrapper is built: --record and --replay never both survive the argument
            // loop.
            recorder = std::make_unique<RecordingPlatform>(*sim, recordTo, 1);
            platform = recorder.get();
        } else if (!replayFile.empty()) {
            // The game hears the recording; the script hears the game only once it is over.
            ReplayingPlatform::Options o;
            o.liveAfter = true;
            // These lambdas capture runner by reference while it is still empty; it is filled once
            // the game exists, before RunPrelude or the game can call them.
            o.beforeWait = [&runner] { runner->BeforeWait(); };
            o.scriptChange = [&runner](const std::string& change) { runner->ApplyChange(change); };
            // Each tick the replayer serves is copied into the sim, so the simulated platform
            // keeps the recording's time.
            o.tickServed = [s = sim.get()](int64_t tick) { s->tick = tick; };
            replayer = std::make_unique<ReplayingPlatform>(*sim, std::move(recording), std::move(o));
            platform = replayer.get();
        }
        auto game = std::make_unique<Game>(*platform);
        ConnectWindows(*game);
        runner = std::make_unique<ScriptRunner>(*game, *sim, in);
        // When recording, every change the script sets is noted into the recording beside the
        // platform's answers.
        if (recorder) runner->onSet = [r = recorder.get()](const std::string& change) { r->Note(change); };
        sim->driver = runner.get();
        try {
            // RunPrelude is called only when replaying, and before the resources load.
            if (replayer) runner->RunPrelude();
            if (!LoadResources(*game)) {
                status = 2;
            } else {
                status = RunProgram(*game);
                // The script's status counts only when the game itself returned 0; a non-zero game
                // status wins.
                if (status == 0) status = runner->Status();
                // A replay whose game ended on its own never reached the script.
                if (replayer && status == 0 && !runner->ScriptDone()) {
                    std::fprintf(stderr,
                                 "tidebreaker-sim: %s: the game ended before the recording's last wait; the script did "
                                 "not run\n",
                                 replayFile.c_str());
                    status = 2;
                }
            }
        } catch (const ProgramExit& e) { status = e.status; } catch (const ReplayMismatch& e) {
            std::fprintf(stderr, "tidebreaker-sim: %s: %s\n", replayFile.c_str(), e.what());
            status = 2;
        }
        // An incomplete recording turns a status of 0 into 2 but keeps any earlier failure: a game
        // status of 1 stays 1.
        if (recorder && !recorder->Finish()) {
            std::fprintf(stderr, "tidebreaker-sim: %s could not be written completely\n", recordFile.c_str());
            if (status == 0) status = 2;
        }
    }
    if (temporary) {
        std::error_code ec;
        // Errors while removing the temporary folder are ignored through ec and do not change the
        // status.
        fs::remove_all(os::Utf8Path(dir), ec);
    }
    return status;
}
