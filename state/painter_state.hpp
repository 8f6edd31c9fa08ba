// What the painters remember between frames: the last presented state of each window and a small
// cache of rendered texts, so unchanged captions and popup numbers are not rasterised again.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "platform/platform.hpp"
#include "state/damage.hpp"

struct Surface;

// One rendered text with its metrics, as the platform measured and drew it.
struct CachedText {
    FontSpec font;
    std::string text;
    int width = 0, height = 0;  // TextWidth and TextHeight
    TextImage image;            // RenderText
    uint64_t lastUse = 0;       // 0: the slot is free
};

struct PainterState {
    // Signatures of what each window showed when it was last presented.
    uint64_t mainSignature = 0, highSignature = 0;
    bool mainPresented = false, highPresented = false;
    Image mainImage;            // the main window's image, composed again in place when it changes
    uint64_t mainControls = 0;  // the signature of its controls alone, at that present

    // The playfield's last frame: the tiles it drew in (the next frame clears the layers there),
    // over which background, and the board version it left. Until a frame is known, or when the
    // background has changed, the next frame paints the whole playfield.
    Damage boardDrawn;
    const Surface* boardBack = nullptr;
    bool boardKnown = false;
    uint64_t boardVersion = 0;
    // The playfield's tiles that changed since the main window was last composed; all of them
    // when boardChangedAll is set.
    Damage boardChanged;
    bool boardChangedAll = true;

    std::array<CachedText, 64> texts;
    uint64_t textClock = 0;
};
