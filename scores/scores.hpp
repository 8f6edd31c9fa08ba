// High-score table and file, name entry and the high-score window's list.
#pragma once

#include <string>

struct Game;

void LoadHighScores(Game& g);
void SaveHighScores(Game& g);
void InsertHighScore(Game& g);
void picFinal_Click(Game& g);
void Label7_Click(Game& g);
// Form_Activate of frmHigh: rebuilds the list.
void frmHigh_Activate(Game& g);
