// A game on the simulated platform for unit tests, built without pictures unless asked.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

#include "platform/common/system.hpp"
#include "platform/sim/sim_platform.hpp"
#include "render/render.hpp"
#include "runtime/windows.hpp"
#include "state/game.hpp"

// The variable naming the folder under which an installed copy keeps the player's scores.
#ifdef _WIN32
inline constexpr const char* kDataHomeVariable = "LOCALAPPDATA";
#else
inline constexpr const char* kDataHomeVariable = "XDG_DATA_HOME";
#endif

// Sets an environment variable (or clears it, for nullptr) for a scope and puts back what it was.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const char* value) : name_(name) {
        if (const char* v = std::getenv(name)) had_ = true, old_ = v;
        Set(value);
    }
    ~ScopedEnv() { Set(had_ ? old_.c_str() : nullptr); }
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    void Set(const char* value) {
#ifdef _WIN32
        _putenv_s(name_, value ? value : "");  // an empty value removes it there
#else
        if (value) setenv(name_, value, 1);
        else unsetenv(name_);
#endif
    }
    const char* name_;
    bool had_ = false;
    std::string old_;
};

struct TestGame {
    std::unique_ptr<SimPlatform> sim;
    std::unique_ptr<Game> game;

    explicit TestGame(const std::string& dataDir = "/nonexistent-tidebreaker-test") {
        sim = std::make_unique<SimPlatform>(ExecutableDir(), dataDir);
        game = std::make_unique<Game>(*sim);
        ConnectWindows(*game);
        CreateSurfaces(*game);
    }
    Game& g() { return *game; }
};

// Sprites scattered anew for a frame of play: every table partly filled, some of it reaching past
// the playfield's edges, from a fixed sequence of numbers so that a failure repeats.
struct Scatter {
    uint64_t state = 0x9E3779B97F4A7C15ULL;
    int Next(int lo, int hi) {  // in [lo, hi]
        state = state * 6364136223846793005ULL + 1442695040888963407ULL;
        return lo + static_cast<int>((state >> 33) % static_cast<uint64_t>(hi - lo + 1));
    }
    int16_t X() { return static_cast<int16_t>(Next(-80, 470)); }
    int16_t Y() { return static_cast<int16_t>(Next(-70, 420)); }
    Flag Some(int percent) { return Next(1, 100) <= percent ? kTrue : kFalse; }

    void Frame(Game& g) {
        g.ShipDir = static_cast<int16_t>(Next(0, 2));
        g.ShipX = X();
        g.ShipY = static_cast<int16_t>(Next(90, 120));
        g.Ammo = static_cast<int16_t>(Next(0, 7));
        for (BombRec& b : g.Bombs.rec) b = {X(), Y(), Some(20), {}};
        for (BossShotRec& b : g.BossShots.rec) b = {X(), Y(), Some(10)};
        for (ChargeRec& c : g.Charges.rec) c = {X(), Y(), Some(15)};
        for (PlaneRec& p : g.Planes.rec)
            p = {X(), static_cast<int16_t>(Next(0, 80)), Some(30), static_cast<int16_t>(Next(1, 2)), 2, 0, kFalse};
        for (SubRec& u : g.Subs.rec)
            u = {X(), Y(), Some(20), 50, static_cast<int16_t>(Next(1, 2)), 2, static_cast<int16_t>(Next(0, 1) * 4)};
        g.BossActive = Some(30);
        g.BossLife = 3;
        g.BossMaxLife = 10;
        g.BossX = X();
        g.BossY = Y();
        for (BlastRec& b : g.Blasts.rec) b = {X(), Y(), Some(30), static_cast<int16_t>(Next(-1, 12))};
        for (PopupRec& p : g.Popups.rec)
            p = {static_cast<int16_t>(Next(1, 3) * 500), X(), Y(), static_cast<uint8_t>(Next(0, 1) * 20)};
    }
};
