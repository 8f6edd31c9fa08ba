// Screenshots: a window's picture as presented, saved as PNG files that never replace a file.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// A picture in 8-bit red, green and blue, row after row.
struct RgbPicture {
    int width = 0, height = 0;
    std::vector<uint8_t> rgb;
};

// Saves `shown`, the game's picture as presented at the whole factor `factor`, into `folder` (made
// when missing): the game's own pixels as NAME.png and, where the factor is above 1, the picture as
// shown as NAME-xFACTOR.png, NAME being tidebreaker-DATE-TIME, with -2, -3... added until neither
// file exists. Returns the files written; none, with the reason in `error`, when it fails.
std::vector<std::string> SaveScreenshot(const std::string& folder, const RgbPicture& shown, int factor,
                                        std::string& error);
