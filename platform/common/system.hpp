// Services both platforms share: pictures (and, from platform/os/os.hpp, the files, the program
// folder, starting programs, the date and the lock).
#pragma once

#include <cstdint>
#include <string>

#include "platform/os/os.hpp"
#include "platform/platform.hpp"

struct SDL_RWops;

// The folder of the pictures, sound effects and page for the program in `programFolder`: that
// folder itself in a build; for an installed copy (the mark `installed` beside the program) the
// shared data folder the install put them in, found from the program folder alone, so a copy
// installed under any prefix finds its own.
std::string AssetFolder(const std::string& programFolder);
// PNG files (platform/common/png_file.cpp). Loads a PNG as RGBA; false with a readable reason.
bool LoadRgbaFile(const std::string& path, RgbaPicture& out, std::string& error);
// Writes a 0x00BBGGRR image as a PNG; false on failure.
bool SavePngFile(const Image& img, const std::string& path);
// Writes `pixels`, rows of `width` pixels of `channels` bytes (3: RGB, 4: RGBA) one after another,
// as a PNG into `out`, which stays open; false on failure.
bool WritePng(SDL_RWops* out, int width, int height, int channels, const uint8_t* pixels);
