// The arithmetic of scaling, letterboxing and click mapping, apart from SDL so tests can ask it.
#include "platform/sdl/view.hpp"

#include <algorithm>

namespace {
// Between the main window and one opened beside it, room for the window manager's frames.
constexpr int kGap = 16;
// Beyond this the picture only grows into emptiness; the command line offers 1 to 8 as well.
constexpr int kMaxFactor = 8;
}  // namespace

int DefaultScale(int usableW, int usableH, int gameW, int gameH) {
    int scale = 1;
    while (scale < kMaxFactor && gameH * (scale + 1) * 4 <= usableH * 3 && gameW * (scale + 1) <= usableW) ++scale;
    return scale;
}

int FittingScale(int wanted, const Rect& usable, const Frame& frame, int gameW, int gameH) {
    int scale = std::max(1, wanted);
    while (scale > 1 &&
           (gameW * scale + frame.left + frame.right > usable.w || gameH * scale + frame.top + frame.bottom > usable.h))
        --scale;
    return scale;
}

Rect CentreIn(const Rect& usable, int w, int h, const Frame& frame) {
    const int outerW = w + frame.left + frame.right, outerH = h + frame.top + frame.bottom;
    return Rect{std::max(usable.x, usable.x + (usable.w - outerW) / 2) + frame.left,
                std::max(usable.y, usable.y + (usable.h - outerH) / 2) + frame.top, w, h};
}

Placement PlacePicture(int outW, int outH, int gameW, int gameH) {
    Placement p;
    if (gameW <= 0 || gameH <= 0) return p;
    p.factor = std::max(1, std::min(outW / gameW, outH / gameH));
    p.x = (outW - gameW * p.factor) / 2;
    p.y = (outH - gameH * p.factor) / 2;
    return p;
}

bool WindowToGame(const Placement& p, int gameW, int gameH, int winW, int winH, int outW, int outH, int x, int y,
                  int& gameX, int& gameY) {
    if (winW <= 0 || winH <= 0 || p.factor <= 0) return false;
    // Points to output pixels, then to the picture; floor division, since a point left of or above
    // the picture must not round into its first column or row.
    long px = static_cast<long>(x) * outW / winW - p.x;
    long py = static_cast<long>(y) * outH / winH - p.y;
    if (px < 0 || py < 0) return false;
    px /= p.factor;
    py /= p.factor;
    if (px >= gameW || py >= gameH) return false;
    gameX = static_cast<int>(px);
    gameY = static_cast<int>(py);
    return true;
}

Rect PlaceBeside(const Rect& usable, const Rect& main, int w, int h, const Frame& frame) {
    // The frame's outer edges are placed; the window lies inside them.
    const int outerW = w + frame.left + frame.right, outerH = h + frame.top + frame.bottom;
    const int right = usable.x + usable.w, bottom = usable.y + usable.h;
    const int roomRight = right - (main.x + main.w) - kGap;
    const int roomLeft = main.x - usable.x - kGap;
    int x = usable.x;
    if (roomRight >= outerW) x = main.x + main.w + kGap;
    else if (roomLeft >= outerW) x = main.x - kGap - outerW;
    else if (roomRight >= roomLeft) x = right - outerW;
    x = std::max(x, usable.x);
    // Level with the main picture where the screen allows.
    const int y = std::clamp(main.y - frame.top, usable.y, std::max(usable.y, bottom - outerH));
    return Rect{x + frame.left, y + frame.top, w, h};
}
