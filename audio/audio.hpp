// Sound effects and the music companion.
#pragma once

#include <string>

struct Game;

void PlayEffect(Game& g, const std::string& name);
void StopEffects(Game& g);
void SendMusicKeyword(Game& g, const std::string& keyword);
void StartMusicCompanion(Game& g);
