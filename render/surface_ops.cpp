// The drawing operations the game relies on: clear, AND/OR blits, pixel reads, boxes, numbers.
#include <algorithm>
#include <string>

#include "platform/platform.hpp"
#include "render/render.hpp"
#include "state/game.hpp"

void Cls(Surface& s) { ClsArea(s, {0, 0, s.Width, s.Height}); }

// Clips the area to the surface, then fills each row in two parts: the stretch that the back
// picture also covers is copied from the picture, and the rest gets BackColor. For example, with a
// surface 100 wide, a picture 60 wide and columns 50 to 80, columns 50 to 59 come from the picture
// and 60 to 79 get BackColor.
void ClsArea(Surface& s, PixelRect area) {
    const Surface* p = s.BackPicture;
    // Without a picture, w and h are 0, so the test below never passes and every row is filled
    // with BackColor.
    const int w = p ? std::min(s.Width, p->Width) : 0, h = p ? std::min(s.Height, p->Height) : 0;
    const int x0 = std::max(area.x0, 0), x1 = std::min(area.x1, s.Width);
    const int y0 = std::max(area.y0, 0), y1 = std::min(area.y1, s.Height);
    // The playfield is cleared every frame: write each pixel once, picture where it reaches.
    for (int y = y0; y < y1 && x0 < x1; ++y) {
        uint32_t* row = &s.Pixels[static_cast<size_t>(y) * static_cast<size_t>(s.Width)];
        int from = x0;
        if (y < h && x0 < w) {
            const int to = std::min(x1, w);
            std::copy_n(&p->Pixels[static_cast<size_t>(y) * static_cast<size_t>(p->Width) + static_cast<size_t>(x0)],
                        to - x0, row + x0);
            from = to;
        }
        std::fill(row + from, row + x1, s.BackColor);
    }
    // The print position goes back to the top-left corner, where PrintNumber starts drawing.
    s.CurrentX = 0;
    s.CurrentY = 0;
}

void BitBlt(Surface& dest, int x, int y, int w, int h, const Surface& src, int sx, int sy, uint32_t rop) {
    // Clip against the destination and the source alike.
    int x0 = std::max({x, 0, x - sx}), y0 = std::max({y, 0, y - sy});
    int x1 = std::min({x + w, dest.Width, x - sx + src.Width});
    int y1 = std::min({y + h, dest.Height, y - sy + src.Height});
    if (x0 >= x1 || y0 >= y1) return;
    const int n = x1 - x0;
    for (int dy = y0; dy < y1; ++dy) {
        uint32_t* d = &dest.Pixels[static_cast<size_t>(dy) * static_cast<size_t>(dest.Width) + static_cast<size_t>(x0)];
        const uint32_t* s = &src.Pixels[static_cast<size_t>(dy - y + sy) * static_cast<size_t>(src.Width) +
                                        static_cast<size_t>(x0 - x + sx)];
        // SRCAND ANDs the source into the destination; any other rop value ORs it.
        if (rop == SRCAND)
            for (int i = 0; i < n; ++i) d[i] &= s[i];
        else
            for (int i = 0; i < n; ++i) d[i] |= s[i];
    }
}

void CombineLayers(Surface& dest, const Surface& mask1, const Surface& mask2, const Surface& colour) {
    CombineLayers(dest, mask1, mask2, colour, {0, 0, dest.Width, dest.Height});
}

// The clip is the area with its low edges raised to 0 and its high edges lowered to the smallest
// of the four surfaces, so no row or column lies outside any of them.
void CombineLayers(Surface& dest, const Surface& mask1, const Surface& mask2, const Surface& colour, PixelRect area) {
    const int w = std::min({dest.Width, mask1.Width, mask2.Width, colour.Width, area.x1});
    const int h = std::min({dest.Height, mask1.Height, mask2.Height, colour.Height, area.y1});
    const int x0 = std::max(area.x0, 0);
    for (int y = std::max(area.y0, 0); y < h; ++y) {
        uint32_t* d = &dest.Pixels[static_cast<size_t>(y) * static_cast<size_t>(dest.Width)];
        const uint32_t* a = &mask1.Pixels[static_cast<size_t>(y) * static_cast<size_t>(mask1.Width)];
        const uint32_t* b = &mask2.Pixels[static_cast<size_t>(y) * static_cast<size_t>(mask2.Width)];
        const uint32_t* c = &colour.Pixels[static_cast<size_t>(y) * static_cast<size_t>(colour.Width)];
        // A bit of the old pixel survives only where both masks have it set, and the colour's bits
        // are then ORed over it.
        for (int x = x0; x < w; ++x) d[x] = (d[x] & a[x] & b[x]) | c[x];
    }
}

// Works in one pass like CombineLayers, but the starting value of each pixel is the background,
// that is the back picture where it reaches and BackColor beyond, and not the pixel's old
// contents.
void ClsAndCombineLayers(Surface& dest, const Surface& mask1, const Surface& mask2, const Surface& colour,
                         PixelRect area) {
    const Surface* p = dest.BackPicture;
    const int pw = p ? std::min(dest.Width, p->Width) : 0, ph = p ? std::min(dest.Height, p->Height) : 0;
    const int x0 = std::max(area.x0, 0), y0 = std::max(area.y0, 0);
    const int x1 = std::min({dest.Width, mask1.Width, mask2.Width, colour.Width, area.x1});
    const int y1 = std::min({dest.Height, mask1.Height, mask2.Height, colour.Height, area.y1});
    for (int y = y0; y < y1; ++y) {
        uint32_t* d = &dest.Pixels[static_cast<size_t>(y) * static_cast<size_t>(dest.Width)];
        const uint32_t* a = &mask1.Pixels[static_cast<size_t>(y) * static_cast<size_t>(mask1.Width)];
        const uint32_t* b = &mask2.Pixels[static_cast<size_t>(y) * static_cast<size_t>(mask2.Width)];
        const uint32_t* c = &colour.Pixels[static_cast<size_t>(y) * static_cast<size_t>(colour.Width)];
        // For example, with pw=60, x0=50 and x1=80, split is 60. With pw=40, split is 50, so the
        // picture part is empty. Rows below the picture start straight with BackColor.
        const int split = y < ph ? std::clamp(pw, x0, x1) : x0;  // the picture up to here, then the colour
        if (split > x0) {
            const uint32_t* back = &p->Pixels[static_cast<size_t>(y) * static_cast<size_t>(p->Width)];
            for (int x = x0; x < split; ++x) d[x] = (back[x] & a[x] & b[x]) | c[x];
        }
        const uint32_t fill = dest.BackColor;
        for (int x = split; x < x1; ++x) d[x] = (fill & a[x] & b[x]) | c[x];
    }
    dest.CurrentX = 0;
    dest.CurrentY = 0;
}

int32_t GetPixel(const Surface& s, int x, int y) {
    // A point outside the surface reads as -1.
    if (x < 0 || y < 0 || x >= s.Width || y >= s.Height) return -1;
    return static_cast<int32_t>(s.At(x, y));
}

// dx and dy may be negative, and both corners are included. For example, x=10 and dx=-3 fill
// columns 7 to 10, which is four pixels, and dx=0 fills one column. The result is clipped to the
// surface.
void Box(Surface& s, int x, int y, int dx, int dy, uint32_t colour) {
    int xa = std::max(std::min(x, x + dx), 0), xb = std::min(std::max(x, x + dx), s.Width - 1);
    int ya = std::max(std::min(y, y + dy), 0), yb = std::min(std::max(y, y + dy), s.Height - 1);
    for (int yy = ya; yy <= yb; ++yy)
        for (int xx = xa; xx <= xb; ++xx) s.At(xx, yy) = colour;
}

void PrintNumber(Game& g, Surface& s, int32_t value) {
    // A space goes in front of the value, so 42 prints as " 42" and -5 as " -5".
    std::string digits(1, ' ');
    digits += std::to_string(value);
    const CachedText& text = RenderedText(g, s.Font, digits);
    const TextImage& t = text.image;
    for (int y = 0; y < t.height; ++y)
        for (int x = 0; x < t.width; ++x) {
            int px = s.CurrentX + x, py = s.CurrentY + y;
            if (px < 0 || py < 0 || px >= s.Width || py >= s.Height) continue;
            // Only the glyphs' own pixels change; no smoothing into the background.
            if (t.coverage[static_cast<size_t>(y) * static_cast<size_t>(t.width) + static_cast<size_t>(x)] >= 128)
                s.At(px, py) = s.ForeColor;
        }
    // Only CurrentY moves, by the text's height, so numbers printed one after another stack
    // downward in the same column.
    s.CurrentY += text.height;
}
