// Sound effects and the music companion.
#pragma once

#include <string>

struct Game;

void PlayEffect(Game& g, const std::string& name);
void StopEffects(Game& g);
void SendMusicKeyword(Game& g, const std::string& keyword);
void StartMusicCompanion(Game& g);
// The path of the keyword file, decided once per game: sound/setup.txt beside the companion while
// it can be written there, else setup.txt in the player's runtime folder. The companion is told.
std::string MusicKeywordFile(Game& g);
