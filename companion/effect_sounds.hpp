// The game's four sound effects, synthesised: "hit", "explo", "boss", "BossFire".
#pragma once

#include <string>
#include <vector>

namespace synth {

// The effect's mono samples at `rate`, peaking below -1 dBFS; empty for an unknown name.
std::vector<float> RenderEffect(const std::string& name, int rate);

extern const char* const kEffectNames[4];

}  // namespace synth
