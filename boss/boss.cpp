// The boss: arrival, hunting movement and strikes.
#include "boss/boss.hpp"

#include "core/game.hpp"

void CheckBossArrival(Game&) {}
void StartBoss(Game&) {}
void BossStep(Game&) {}
void PickBossTargets(Game&) {}
void BossHit(Game&) {}
