// Depth charges: their sinking and the strike test against the collision map.
#include "core/game.hpp"
#include "traffic/traffic.hpp"

void MoveChargesAndBombs(Game&) {}
void ChargeStrikeTest(Game&, int) {}
