// The ten-entry high-score table and its file data.dat.
#include "core/game.hpp"
#include "scores/scores.hpp"

void LoadHighScores(Game&) {}
void SaveHighScores(Game&) {}
void InsertHighScore(Game&) {}
