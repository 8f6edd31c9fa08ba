// Picture surfaces: an image of 32-bit pixels in the game's colour format (0x00BBGGRR, red in the
// low byte) that persists between frames, with the drawing attributes the game relies on.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "platform/platform.hpp"

struct Surface {
    int Width = 0, Height = 0;
    std::vector<uint32_t> Pixels;
    uint32_t BackColor = 0xFFFFFF;
    const Surface* BackPicture = nullptr;  // drawn from the top-left by a clear, where set
    uint32_t ForeColor = 0;
    FontSpec Font;
    int CurrentX = 0, CurrentY = 0;  // text position

    void Create(int w, int h, uint32_t back) {
        Width = w;
        Height = h;
        BackColor = back;
        Pixels.assign(static_cast<size_t>(w) * static_cast<size_t>(h), back);
    }
    uint32_t At(int x, int y) const {
        return Pixels[static_cast<size_t>(y) * static_cast<size_t>(Width) + static_cast<size_t>(x)];
    }
    uint32_t& At(int x, int y) {
        return Pixels[static_cast<size_t>(y) * static_cast<size_t>(Width) + static_cast<size_t>(x)];
    }
};

// Every picture the game draws or shows, each sprite as its colour picture and mask.
struct Sprites {
    Surface PicShip, PicShipM, PicShip2, PicShip2M;
    Surface PicSub1, PicSub1M, PicSub2, PicSub2M;
    Surface PicCrash1, PicCrash1M, PicCrash2, PicCrash2M;
    Surface PicPlane1, PicPlane1M, PicPlane2, PicPlane2M;
    Surface PicMine, PicMineM;
    Surface PicBoss, PicBossM, picBossShot;
    std::array<Surface, 4> PicExp, PicExpM;
    std::array<Surface, 6> picBossSave, picBossSaveM;
    // Only the background in use is unpacked; the others wait packed (render/sprites.cpp), their
    // surfaces keeping their size and place but no pixels.
    std::array<Surface, 6> mission;
    std::array<std::vector<uint8_t>, 6> missionPacked;
    // The splash, title and ending screens and the high-score window's background likewise hold
    // their pixels only while a window shows them (render/sprites.cpp: UseScreen, PackHiddenScreens).
    Surface Splash, Title, Final, HighBackground;
    std::array<std::vector<uint8_t>, 4> screenPacked;  // in that order; empty until first packed
    RgbaPicture Icon, IconHigh, Cursor;                // handed to the platform as they are
};
