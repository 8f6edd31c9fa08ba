// What the replaying program draws over the game's picture in the window: the speed it shows the
// recording at, and that the recording is over. Neither is the game's state: the game never sees
// them, and the simulation's replay draws neither.
#pragma once

#include "platform/platform.hpp"

// A small box in the playfield's lower right corner: "2x", "4x" or "8x".
void DrawReplaySpeed(Platform& p, Image& img, int speed);
// A band across the middle in the mission card's look: the ship, "The recording is over" (or
// "breaks off here") and "Esc closes it".
void DrawRecordingOver(Platform& p, Image& img, const RgbaPicture& ship, bool brokenOff);
