// Prints the size of the pointer's image as the X server shows it now (WIDTHxHEIGHT), so a test
// can tell the scale the game's own pointer is drawn at.
#include <X11/Xlib.h>
#include <X11/extensions/Xfixes.h>

#include <cstdio>

int main() {
    Display* d = XOpenDisplay(nullptr);
    if (!d) {
        std::fprintf(stderr, "pointer_size: no display\n");
        return 1;
    }
    int event = 0, error = 0;
    XFixesCursorImage* image = XFixesQueryExtension(d, &event, &error) ? XFixesGetCursorImage(d) : nullptr;
    if (!image) {
        std::fprintf(stderr, "pointer_size: the X server tells no pointer image\n");
        XCloseDisplay(d);
        return 1;
    }
    std::printf("%dx%d\n", image->width, image->height);
    XFree(image);
    XCloseDisplay(d);
    return 0;
}
