// Draws the windows' control models over the playfield and presents finished images.
#include "core/game.hpp"
#include "platform/platform.hpp"
#include "render/render.hpp"

Image ComposeMainWindow(Game&) {
    Image img;
    img.width = kMainClientWidth;
    img.height = kMainClientHeight;
    img.pixels.assign(static_cast<size_t>(img.width * img.height), 0);
    return img;
}

Image ComposeHighWindow(Game&) {
    Image img;
    img.width = kHighClientWidth;
    img.height = kHighClientHeight;
    img.pixels.assign(static_cast<size_t>(img.width * img.height), 0);
    return img;
}

void PresentWindows(Game& g) {
    static uint64_t shown = ~0ULL;
    if (shown == g.boardVersion) return;
    shown = g.boardVersion;
    g.platform->Present(WindowId::Main, ComposeMainWindow(g));
}
