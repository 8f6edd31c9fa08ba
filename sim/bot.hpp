// A simple automatic player for tidebreaker-sim: plays, names itself "bot", plays again.
#pragma once

#include <cstdint>

struct Game;
class SimPlatform;

struct BotState {
    int64_t lastScreenAction = -1000000;  // tick of the last click or typing
    int64_t lastStep = -1;                // tick of the last steering decision
};

// Called whenever the game waits; acts at most once per simulated millisecond.
void BotStep(Game& g, SimPlatform& sim, BotState& st);
