// The mission's boss: arrival, movement, strikes, and its fire.
#pragma once

#include "base/may_not_return.hpp"

struct Game;

void CheckBossArrival(Game& g);
void StartBoss(Game& g);
MAY_NOT_RETURN void BossStep(Game& g);
void PickBossTargets(Game& g);
MAY_NOT_RETURN void BossHit(Game& g);

MAY_NOT_RETURN void UpdateBossFire(Game& g);
MAY_NOT_RETURN void BossVolleyStep(Game& g);
MAY_NOT_RETURN void MoveBossShots(Game& g);
