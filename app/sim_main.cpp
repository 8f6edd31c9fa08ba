// tidebreaker-sim: runs the game's own code on the simulated platform from a scenario script.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <string>

#include "platform/common/system.hpp"
#include "platform/sim/sim_platform.hpp"
#include "runtime/frame_loop.hpp"
#include "runtime/startup.hpp"
#include "runtime/windows.hpp"
#include "sim/script_runner.hpp"
#include "state/game.hpp"

namespace fs = std::filesystem;

int main(int argc, char** argv) {
    std::string dir, script;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--dir" && i + 1 < argc) dir = argv[++i];
        else if (a == "--help" || a == "-h" || (!a.empty() && a[0] == '-') || !script.empty()) {
            std::fprintf(stderr, "usage: tidebreaker-sim [--dir DIR] [SCRIPT]\n");
            return 2;
        } else script = a;
    }
    bool temporary = dir.empty();
    if (temporary) {
        // A fresh folder of our own, so a run never touches a player's scores.
        std::string tmpl = (fs::temp_directory_path() / "tidebreaker-sim-XXXXXX").string();
        if (!mkdtemp(tmpl.data())) {
            std::perror("tidebreaker-sim: cannot make a temporary folder");
            return 2;
        }
        dir = tmpl;
        std::error_code ec;
        fs::create_directories(fs::path(dir) / "sound", ec);
    } else if (!fs::is_directory(dir)) {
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
    std::istream& in = script.empty() ? std::cin : file;

    int status;
    {
        auto sim = std::make_unique<SimPlatform>(ExecutableDir(), dir);
        auto game = std::make_unique<Game>(*sim);
        ConnectWindows(*game);
        ScriptRunner runner(*game, *sim, in);
        sim->driver = &runner;
        if (!LoadResources(*game)) {
            status = 2;
        } else {
            status = RunProgram(*game);
            if (status == 0) status = runner.Status();
        }
    }
    if (temporary) {
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
    return status;
}
