// The boss's volleys and its rising shots.
#include "boss/boss.hpp"
#include "core/game.hpp"

void UpdateBossFire(Game&) {}
void BossVolleyStep(Game&) {}
void MoveBossShots(Game&) {}
