// Sound effects: one wave file per name in the sound folder of the assets, one channel.
#include "audio/audio.hpp"

#include "platform/platform.hpp"
#include "state/game.hpp"

void PlayEffect(Game& g, const std::string& name) {
    g.platform->PlayWave(g.platform->AssetDir() + "/sound/" + name + ".wav");
}

void StopEffects(Game& g) { g.platform->StopWave(); }
