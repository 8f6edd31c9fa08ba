// Where the game's picture lands in a window of any size, and where a point of the window lands
// in the game's picture: whole-number factors only, so every game pixel stays a crisp square.
#pragma once

struct Rect {
    int x = 0, y = 0, w = 0, h = 0;
};

// The main window's scale on a display with this usable area: the largest whole factor whose
// window fits three quarters of the usable height (and the usable width), never less than 1.
int DefaultScale(int usableW, int usableH, int gameW, int gameH);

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
// screen's edge, so it covers as little of the main picture (and its buttons) as it can.
Rect PlaceBeside(const Rect& usable, const Rect& main, int w, int h);
