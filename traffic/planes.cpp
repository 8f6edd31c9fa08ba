// Planes and their bombs.
#include "core/game.hpp"
#include "traffic/traffic.hpp"

void SpawnPlane(Game&) {}
void MovePlanes(Game&) {}
void ReleaseBombs(Game&) {}
void BombStep(Game&, int) {}
