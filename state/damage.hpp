// Where a picture changed, as a set of 8 x 8 pixel tiles: a frame of play draws a few sprites on a
// large playfield, so the next frame clears, combines, composes and uploads only those tiles.
#pragma once

#include <array>
#include <bit>
#include <cstdint>
#include <utility>
#include <vector>

#include "platform/platform.hpp"

class Damage {
public:
    static constexpr int kTile = 8;
    static constexpr int kMaxTiles = 64;  // pictures up to 512 x 512 pixels

    void Clear() { rows_.fill(0); }
    bool Empty() const {
        for (uint64_t r : rows_)
            if (r) return false;
        return true;
    }
    // The tiles [x0, x1) x [y0, y1) touches, what lies outside the 512 x 512 left out.
    void Add(int x0, int y0, int x1, int y1) {
        constexpr int kLimit = kTile * kMaxTiles;
        x0 = x0 < 0 ? 0 : x0;
        y0 = y0 < 0 ? 0 : y0;
        x1 = x1 > kLimit ? kLimit : x1;
        y1 = y1 > kLimit ? kLimit : y1;
        if (x0 >= x1 || y0 >= y1) return;
        const int a = x0 / kTile, b = (x1 - 1) / kTile;
        const uint64_t bits = (b - a == 63 ? ~0ULL : ((1ULL << (b - a + 1)) - 1)) << a;
        for (int r = y0 / kTile; r <= (y1 - 1) / kTile; ++r) rows_[static_cast<size_t>(r)] |= bits;
    }
    void Add(const Damage& o) {
        for (size_t i = 0; i < rows_.size(); ++i) rows_[i] |= o.rows_[i];
    }

    // The tiles as few blocks, clipped to a w x h picture: each tile row's runs of tiles, a run
    // joined to the block above it when both span the same columns.
    std::vector<PixelRect> Rects(int w, int h) const {
        std::vector<PixelRect> out;
        size_t aboveFrom = 0;  // the blocks that end on the row above
        for (int r = 0; r < kMaxTiles && r * kTile < h; ++r) {
            const size_t rowFrom = out.size();
            const int y0 = r * kTile, y1 = y0 + kTile < h ? y0 + kTile : h;
            uint64_t bits = rows_[static_cast<size_t>(r)];
            while (bits) {
                const int a = std::countr_zero(bits);
                const int n = std::countr_one(bits >> a);
                bits = n + a >= 64 ? 0 : bits & ~(((1ULL << n) - 1) << a);
                const int x0 = a * kTile, x1 = (a + n) * kTile < w ? (a + n) * kTile : w;
                if (x0 >= x1) break;
                bool joined = false;
                for (size_t i = aboveFrom; i < rowFrom; ++i)
                    if (out[i].x0 == x0 && out[i].x1 == x1 && out[i].y1 == y0) {
                        out[i].y1 = y1;
                        joined = true;
                        break;
                    }
                if (!joined) out.push_back({x0, y0, x1, y1});
            }
            // The blocks reaching this row's end are the ones the next row may join.
            aboveFrom = MoveOpenBlocksLast(out, aboveFrom, y1);
        }
        return out;
    }

private:
    // Puts the blocks that end at y last, from `from` on, and returns where they start.
    static size_t MoveOpenBlocksLast(std::vector<PixelRect>& out, size_t from, int y) {
        size_t k = from;
        for (size_t i = from; i < out.size(); ++i)
            if (out[i].y1 != y) std::swap(out[i], out[k++]);
        return k;
    }

    std::array<uint64_t, kMaxTiles> rows_{};
};
