// Sea and air traffic: submarines, depth charges, planes and bombs, ship hits, blasts and popups.
#pragma once

#include <cstdint>

#include "base/may_not_return.hpp"

struct Game;

// Submarines (subs.cpp).
void SpawnSub(Game& g);
void MoveSubs(Game& g);
void SinkSub(Game& g, int index);

// Depth charges and the interleaved bomb step (charges.cpp).
MAY_NOT_RETURN void MoveChargesAndBombs(Game& g);
MAY_NOT_RETURN void ChargeStrikeTest(Game& g, int index);

// Planes and bombs (planes.cpp).
void SpawnPlane(Game& g);
void MovePlanes(Game& g);
void ReleaseBombs(Game& g);
MAY_NOT_RETURN void BombStep(Game& g, int index);

// Ship hits and the game-over sequence (ship_hits.cpp).
MAY_NOT_RETURN void BombShipTest(Game& g, int index);
void GameOver(Game& g);

// Explosions and score popups (blasts.cpp).
MAY_NOT_RETURN void StartBlast(Game& g, int x, int y);
void AdvanceBlasts(Game& g);
void StartPopup(Game& g, int value, int x, int y);
void AdvancePopups(Game& g);
