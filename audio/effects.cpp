// Sound effects: one wave file per name in the sound folder, one channel.
#include "audio/audio.hpp"

#include "platform/platform.hpp"
#include "state/game.hpp"

void PlayEffect(Game& g, const std::string& name) {
    g.platform->PlayWave(g.platform->DataDir() + "/sound/" + name + ".wav");
}

void StopEffects(Game& g) { g.platform->StopWave(); }
