// Services both platforms share: pictures (and, from platform/os/os.hpp, the files, the program
// folder, starting programs, the date and the lock).
#pragma once

#include <string>

#include "platform/os/os.hpp"
#include "platform/platform.hpp"

// The folder of the pictures, sound effects and page for the program in `programFolder`: that
// folder itself in a build; for an installed copy (the mark `installed` beside the program) the
// shared data folder the install put them in, found from the program folder alone, so a copy
// installed under any prefix finds its own.
std::string AssetFolder(const std::string& programFolder);
// Loads a PNG as RGBA; false with a readable reason.
bool LoadRgbaFile(const std::string& path, RgbaPicture& out, std::string& error);
// Writes a 0x00BBGGRR image as a PNG; false on failure.
bool SavePngFile(const Image& img, const std::string& path);
