// The name entry after a game and the high-score window's list.
#include "core/game.hpp"
#include "scores/scores.hpp"

void picFinal_Click(Game&) {}
void Label7_Click(Game&) {}
void frmHigh_Activate(Game&) {}
