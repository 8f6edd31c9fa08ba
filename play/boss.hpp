// The mission's boss: arrival, movement, strikes, and its fire.
#pragma once

struct Game;

void CheckBossArrival(Game& g);
void StartBoss(Game& g);
void BossStep(Game& g);
void PickBossTargets(Game& g);
void BossHit(Game& g);

void UpdateBossFire(Game& g);
void BossVolleyStep(Game& g);
void MoveBossShots(Game& g);
