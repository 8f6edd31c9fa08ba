// A game on the simulated platform for unit tests, built without pictures unless asked.
#pragma once

#include <memory>
#include <string>

#include "platform/common/system.hpp"
#include "platform/sim/sim_platform.hpp"
#include "render/render.hpp"
#include "runtime/windows.hpp"
#include "state/game.hpp"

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
