// Submarines: spawn, per-frame move and sinking, and the hit that sinks one.
#include "core/game.hpp"
#include "traffic/traffic.hpp"

void SpawnSub(Game&) {}
void MoveSubs(Game&) {}
void SinkSub(Game&, int) {}
