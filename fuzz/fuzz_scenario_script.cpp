// Fuzzes tidebreaker-sim's script reader: any bytes as a scenario run the game on the simulated
// platform for at most a few simulated seconds, with no file written outside a private folder.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>

#include "platform/common/system.hpp"
#include "platform/sim/sim_platform.hpp"
#include "render/render.hpp"
#include "runtime/frame_loop.hpp"
#include "runtime/startup.hpp"
#include "runtime/windows.hpp"
#include "sim/script_runner.hpp"
#include "state/game.hpp"

namespace fs = std::filesystem;

namespace {

// Enough for the splash, the title, a mission card and some play; `wait` and `frames` cannot
// stretch a run beyond it.
constexpr int64_t kSimulatedMs = 8000;

std::string gDir;
// One platform for every run: its text renderer keeps the fonts it has looked up, which would
// otherwise be looked up anew for each run. Its state is set back as a new one has it.
std::unique_ptr<SimPlatform> gSim;
std::string gDate;
// The pictures, decoded once: loading them is most of a short run's cost.
std::unique_ptr<Game> gPictures;

void RemoveDir() {
    std::error_code ec;
    fs::remove_all(gDir, ec);
}

SimPlatform& FreshPlatform() {
    SimPlatform& p = *gSim;
    p.driver = nullptr;
    p.tick = 0;
    p.seed = 0;
    for (int k = 0; k < 3; ++k) p.held[k] = p.latched[k] = false;
    p.events.clear();
    p.mainImage = Image{};
    p.highImage = Image{};
    p.effects.clear();
    p.launches = 0;
    p.lastLaunch.clear();
    p.lastLaunchArg.clear();
    p.browserPage.clear();
    p.highShown = p.highOwned = p.textInput = p.customPointer = false;
    p.onlyInstance = true;
    p.date = gDate;
    p.errors.clear();
    return p;
}

// What LoadResources gives a new game: the pictures are lent to it for the run, not copied.
void LendPictures(Game& g) {
    CreateSurfaces(g);
    std::swap(g.sprites, gPictures->sprites);
    g.MainBoard.BackPicture = UseMissionBackground(g, 0);
    Cls(g.MainBoard);
    ++g.boardVersion;
}

// A mission change swaps the boss pictures: the next run starts with the first mission's again.
void TakePicturesBack(Game& g) {
    std::swap(g.sprites, gPictures->sprites);
    Sprites& s = gPictures->sprites;
    s.PicBoss = s.picBossSave[0];
    s.PicBossM = s.picBossSaveM[0];
    s.picBossShot = s.picBossSave[0];
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    std::string tmpl = (fs::temp_directory_path() / "tidebreaker-fuzz-XXXXXX").string();
    if (!mkdtemp(tmpl.data())) std::abort();
    gDir = tmpl;
    setenv("XDG_DATA_HOME", (gDir + "/user").c_str(), 1);
    std::atexit(RemoveDir);
    gSim = std::make_unique<SimPlatform>(ExecutableDir(), gDir + "/data");
    gDate = gSim->date;
    gPictures = std::make_unique<Game>(*gSim);
    if (!LoadResources(*gPictures)) std::abort();  // the pictures belong beside this program
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Every run starts from a fresh folder: no scores or keyword file from the run before.
    std::error_code ec;
    fs::remove_all(gDir + "/data", ec);
    fs::create_directories(gDir + "/data/sound", ec);

    std::istringstream script(std::string(reinterpret_cast<const char*>(data), size));
    SimPlatform& sim = FreshPlatform();
    auto game = std::make_unique<Game>(sim);
    ConnectWindows(*game);
    LendPictures(*game);
    RunnerLimits limits;
    limits.endTick = kSimulatedMs;
    limits.writeFiles = false;
    ScriptRunner runner(*game, sim, script, limits);
    sim.driver = &runner;
    RunProgram(*game);
    TakePicturesBack(*game);
    sim.driver = nullptr;
    return 0;
}
