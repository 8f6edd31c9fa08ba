// Where the game's picture lands in a window of any size, and where a point of the window lands
// in the game's picture: whole-number factors only, so every game pixel stays a crisp square.
#pragma once

struct Rect {
    int x = 0, y = 0, w = 0, h = 0;
};

// What a window manager adds around a window (its title bar, its borders), in screen pixels.
struct Frame {
    int top = 0, left = 0, bottom = 0, right = 0;
    bool operator==(const Frame&) const = default;
};

// The main window's scale on a display with this usable area: the largest whole factor whose
// window fits three quarters of the usable height (and the usable width), never less than 1.
int DefaultScale(int usableW, int usableH, int gameW, int gameH);

// The largest scale up to `wanted` (at least 1) whose window, framed, fits the usable area.
int FittingScale(int wanted, const Rect& usable, const Frame& frame, int gameW, int gameH);
// Where a window of w x h goes so that it, framed, stands centred on the usable area (against its
// top-left corner where it is larger).
Rect CentreIn(const Rect& usable, int w, int h, const Frame& frame);

// The game's picture in an output of outW x outH pixels: the largest whole factor that fits (at
// least 1), centred; whatever lies around it is the black border.
struct Placement {
    int x = 0, y = 0;  // the picture's top-left corner in output pixels
    int factor = 1;    // output pixels per game pixel
};
Placement PlacePicture(int outW, int outH, int gameW, int gameH);

// The game pixel under the point (x, y) of a window of winW x winH points whose output is outW x
// outH pixels (more than the points on a high-density display). False over the black border.
bool WindowToGame(const Placement& p, int gameW, int gameH, int winW, int winH, int outW, int outH, int x, int y,
                  int& gameX, int& gameY);

// Where a second window of w x h opens beside the area `main` covers on screen: to its right where
// the usable area has room, else to its left, else at the side with more room, against the
// screen's edge, so it covers as little of the main picture (and its buttons) as it can. The
// window's frame stays wholly on the usable area, its title bar and close box with it.
Rect PlaceBeside(const Rect& usable, const Rect& main, int w, int h, const Frame& frame = Frame());
