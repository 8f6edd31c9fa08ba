// Bomb hits on the ship and the game-over sequence.
#include "core/game.hpp"
#include "traffic/traffic.hpp"

void BombShipTest(Game&, int) {}
void GameOver(Game&) {}
