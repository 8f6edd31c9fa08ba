/*
 * Draws the replay's two overlays straight into a game frame: rectangles filled with a flat
 * colour, text that the platform renders and that is blended in by its coverage, and the ship
 * picture blended in by its alpha. Every pixel write is clipped to the image, except the ship's
 * left and top edges.
 */
#include "platform/replay/replay_overlay.hpp"

#include <algorithm>
#include <string>

namespace {

constexpr uint32_t kWhite = 0xFFFFFF, kBlack = 0x000000;

// Blends each of the three low bytes separately, with `a` from 0 (all `under`) to 255 (all
// `over`), rounding to nearest: black under white at a=128 gives (0 + 255*128 + 127) / 255 = 128.
uint32_t Mix(uint32_t under, uint32_t over, unsigned a) {
    uint32_t out = 0;
    for (int shift = 0; shift < 24; shift += 8) {
        const unsigned u = (under >> shift) & 0xFF, o = (over >> shift) & 0xFF;
        out |= ((u * (255 - a) + o * a + 127) / 255) << shift;
    }
    return out;
}

// Clips the rectangle to the image, so parts off any edge are skipped.
void Fill(Image& img, int x, int y, int w, int h, uint32_t colour) {
    for (int yy = std::max(y, 0); yy < std::min(y + h, img.height); ++yy)
        for (int xx = std::max(x, 0); xx < std::min(x + w, img.width); ++xx)
            img.pixels[static_cast<size_t>(yy) * static_cast<size_t>(img.width) + static_cast<size_t>(xx)] = colour;
}

// The platform's own rendering of the game's fonts, inked in `colour`; returns the text's height.
int Text(Platform& p, Image& img, const FontSpec& font, const std::string& text, int centreX, int y, uint32_t colour) {
    const TextImage t = p.RenderText(font, text);
    // Centres the rendered text on `centreX`: a 40-pixel-wide text starts 20 pixels left of it.
    const int x0 = centreX - t.width / 2;
    for (int ty = 0; ty < t.height; ++ty)
        for (int tx = 0; tx < t.width; ++tx) {
            const int x = x0 + tx, yy = y + ty;
            if (x < 0 || yy < 0 || x >= img.width || yy >= img.height) continue;
            uint32_t& px =
                img.pixels[static_cast<size_t>(yy) * static_cast<size_t>(img.width) + static_cast<size_t>(x)];
            px = Mix(px, colour,
                     t.coverage[static_cast<size_t>(ty) * static_cast<size_t>(t.width) + static_cast<size_t>(tx)]);
        }
    // At least the font's line height, so the next line keeps its place even when the rendered
    // image is shorter.
    return std::max(t.height, p.TextHeight(font));
}

FontSpec Font(const char* family, int16_t hundredthsPt, bool bold) {
    FontSpec f;
    f.family = family;
    f.hundredthsPt = hundredthsPt;
    f.bold = bold;
    return f;
}

}  // namespace

void DrawReplaySpeed(Platform& p, Image& img, int speed) {
    // White with a black frame and black bold figures, as the score's box is.
    const int w = 34, h = 18, x = img.width - w - 6, y = img.height - h - 6;
    // Black first, then white one pixel in on every side, which leaves the one-pixel frame.
    Fill(img, x, y, w, h, kBlack);
    Fill(img, x + 1, y + 1, w - 2, h - 2, kWhite);
    Text(p, img, Font("Arial", 975, true), std::to_string(speed) + "x", x + w / 2, y + 1, kBlack);
}

void DrawRecordingOver(Platform& p, Image& img, const RgbaPicture& ship, bool brokenOff) {
    // Black, white lettering in the card's fonts, as the mission card that opens each stage.
    const int h = 96, y = (img.height - h) / 2;
    Fill(img, 0, y, img.width, h, kBlack);
    int line = y + 12;
    // An empty picture (failed load) leaves the band with its two lines only.
    if (ship.width > 0 && ship.height > 0) {
        const int x0 = (img.width - ship.width) / 2;
        for (int sy = 0; sy < ship.height && line + sy < img.height; ++sy)
            for (int sx = 0; sx < ship.width && x0 + sx < img.width; ++sx) {
                const uint8_t* c =
                    &ship.rgba[(static_cast<size_t>(sy) * static_cast<size_t>(ship.width) + static_cast<size_t>(sx)) *
                               4];
                uint32_t& px = img.pixels[static_cast<size_t>(line + sy) * static_cast<size_t>(img.width) +
                                          static_cast<size_t>(x0 + sx)];
                // The picture's first byte goes into the pixel's lowest byte, and its fourth byte
                // is the alpha.
                px = Mix(px, uint32_t{c[0]} | uint32_t{c[1]} << 8 | uint32_t{c[2]} << 16, c[3]);
            }
        line += ship.height + 10;
    }
    line += Text(p, img, Font("Verdana", 1200, true),
                 brokenOff ? "The recording breaks off here" : "The recording is over", img.width / 2, line, kWhite) +
            8;
    Text(p, img, Font("Arial", 825, false), "Esc closes it", img.width / 2, line, kWhite);
}
