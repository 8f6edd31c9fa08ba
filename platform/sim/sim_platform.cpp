/*
 * Simulated platform behaviour: input comes from held and latched key flags, the scripted pad and
 * an event queue, and the clock moves only inside WaitUntil, to the deadline or to the driver's
 * limit, after which the driver acts.
 */
#include "platform/sim/sim_platform.hpp"

#include <cstdio>
#include <cstdlib>

#include "base/bits.hpp"
#include "platform/os/os.hpp"

SimPlatform::SimPlatform(std::string assetDir, std::string dataDir)
    : assetDir_(std::move(assetDir)), dataDir_(std::move(dataDir)) {}

SimPlatform::~SimPlatform() = default;

bool SimPlatform::KeyHeld(PollKey k) {
    int i = static_cast<int>(k);
    // A latched flag reports the key once and is then cleared, so a tap between two polls still
    // counts.
    bool r = held[i] || latched[i];
    latched[i] = false;
    return pad.Take(k) || r;
}

bool SimPlatform::NextEvent(InputEvent& ev) {
    if (events.empty()) return false;
    ev = events.front();
    events.pop_front();
    return true;
}

void SimPlatform::WaitUntil(int64_t until) {
    if (driver) driver->BeforeWait();
    for (;;) {
        if (!events.empty()) return;
        // A negative deadline means waiting for input alone.
        if (until >= 0 && until <= tick) return;
        if (!driver) {
            if (until < 0) {
                std::fprintf(stderr, "simulation: the game waits for input that will never come\n");
                std::abort();
            }
            tick = until;
            return;
        }
        int64_t limit = driver->TimeLimit();
        // Example: tick 100, limit 120, deadline 150 gives tick 120, then the next pass calls Act;
        // with deadline 110, tick becomes 110 and the wait returns.
        if (limit > tick) {
            tick = until >= 0 && until < limit ? until : limit;
            if (until >= 0 && tick >= until) return;
            continue;
        }
        // The script may have changed timers or state: let the game look again before sleeping.
        driver->Act();
        return;
    }
}

uint64_t SimPlatform::SeedEntropy() {
    // The scenario's seed and the simulated tick: a scenario replays the same game every time.
    return MixBits(seed) ^ MixBits(static_cast<uint64_t>(tick) * 0x632BE59BD9B4E019ULL);
}

std::string SimPlatform::UserDataFolder() {
    if (playerFolder.empty()) return CommonPlatform::UserDataFolder();
    MakePrivateFolders(playerFolder + "/data");
    return playerFolder + "/data";
}

std::string SimPlatform::UserRuntimeFolder() {
    if (playerFolder.empty()) return CommonPlatform::UserRuntimeFolder();
    MakePrivateFolders(playerFolder + "/runtime");
    return playerFolder + "/runtime";
}

void SimPlatform::Present(WindowId w, const Image& img) {
    if (w == WindowId::Main) mainImage = img;
    else highImage = img;
}

void SimPlatform::PlayWave(const std::string& path) {
    // Without a slash, rfind gives npos, and npos + 1 wraps to 0, keeping the whole path.
    std::string name = path.substr(path.rfind('/') + 1);
    // "boom.wav" becomes "boom"; a bare ".wav" is left as it is.
    if (name.size() > 4 && name.compare(name.size() - 4, 4, ".wav") == 0) name.resize(name.size() - 4);
    effects.push_back(name);
}
