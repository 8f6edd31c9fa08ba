// Drawing services, sprite loading, frame composition and the window painter.
#pragma once

#include <cstdint>
#include <string>

#include "state/painter_state.hpp"
#include "state/surface.hpp"

struct Game;

constexpr uint32_t SRCAND = 0x8800C6;
constexpr uint32_t SRCPAINT = 0xEE0086;

// Clear: background picture where set, else the background colour; text position to (0, 0).
void Cls(Surface& s);
// The same clear inside `area` alone (clipped to the surface); the text position to (0, 0).
void ClsArea(Surface& s, PixelRect area);
// Combines a w x h block from the source's top-left into dest at (x, y); clipped at the dest.
void BitBlt(Surface& dest, int x, int y, int w, int h, const Surface& src, int sx, int sy, uint32_t rop);
// dest = ((dest AND mask1) AND mask2) OR colour over the layers' area, clipped to dest.
void CombineLayers(Surface& dest, const Surface& mask1, const Surface& mask2, const Surface& colour);
// The same inside `area` alone.
void CombineLayers(Surface& dest, const Surface& mask1, const Surface& mask2, const Surface& colour, PixelRect area);
// ClsArea and then CombineLayers inside `area`, in one pass; `area` lies within all four surfaces.
void ClsAndCombineLayers(Surface& dest, const Surface& mask1, const Surface& mask2, const Surface& colour,
                         PixelRect area);
// The pixel's colour, or -1 outside the surface.
int32_t GetPixel(const Surface& s, int x, int y);
// Fills the rectangle with corners (x, y) and (x + dx, y + dy), both included.
void Box(Surface& s, int x, int y, int dx, int dy, uint32_t colour);
// Prints a space and the decimal digits at the text position; only glyph pixels change.
void PrintNumber(Game& g, Surface& s, int32_t value);

// The text as the platform renders and measures it, kept in the painter's small cache. The
// reference holds until the next call.
const CachedText& RenderedText(Game& g, const FontSpec& font, const std::string& text);

// Loads every picture from the program folder; false with a message naming the file on failure.
bool LoadSprites(Game& g, std::string& error);
// The background of mission index i (0..5), unpacked; the other loaded backgrounds are packed
// away, so that one background's pixels are held at a time.
const Surface* UseMissionBackground(Game& g, size_t i);
// A screen picture (Splash, Title, Final or HighBackground) with its pixels, unpacked if it waited
// packed: the window painter asks for each as it draws it.
const Surface& UseScreen(Game& g, Surface& screen);
// Lets the pixels of every screen picture no window shows go; it waits packed until it is shown
// again (the window painter, at each present).
void PackHiddenScreens(Game& g);
// Creates the playfield, the three layers and the popup canvases.
void CreateSurfaces(Game& g);

// Composes one frame of play into MainBoard and leaves the collision map in Pic2.
void PaintBoard(Game& g);

// Draws the control model of each visible window and presents it when it has changed.
void PresentWindows(Game& g);
// The main window's client image as a player sees it now.
Image ComposeMainWindow(Game& g);
Image ComposeHighWindow(Game& g);
