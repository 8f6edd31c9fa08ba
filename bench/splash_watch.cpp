// Watches the X display from outside for a program's first splash frame and prints the wall-clock time it showed.
// Usage: splash_watch PID TIMEOUT_MS. Prints microseconds since the epoch (as bash's EPOCHREALTIME counts) of the
// first look at which the window of process PID shows the splash's white band; exits 1 on timeout.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <ctime>

namespace {

bool gXError = false;

// The window may still be unmapped or already gone between two looks: that is a miss, not a failure.
int NoteError(Display*, XErrorEvent*) {
    gXError = true;
    return 0;
}

int64_t NowMicros(clockid_t clock) {
    timespec ts{};
    clock_gettime(clock, &ts);
    return static_cast<int64_t>(ts.tv_sec) * 1000000 + ts.tv_nsec / 1000;
}

// The process a window belongs to, as its toolkit declares it (SDL does); 0 when it says nothing.
unsigned long WindowPid(Display* dpy, Window w, Atom pidAtom) {
    Atom type = 0;
    int format = 0;
    unsigned long n = 0, after = 0, pid = 0;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(dpy, w, pidAtom, 0, 1, False, XA_CARDINAL, &type, &format, &n, &after, &data) == Success &&
        data) {
        if (type == XA_CARDINAL && format == 32 && n == 1) pid = *reinterpret_cast<unsigned long*>(data);
        XFree(data);
    }
    return pid;
}

// Found by process, not by title: a window of an earlier run that the server has not yet destroyed must not count.
// Depth-first, so it also finds the window when a window manager has wrapped it in a frame.
Window FindByPid(Display* dpy, Window parent, Atom pidAtom, unsigned long pid) {
    Window root = 0, up = 0, *kids = nullptr;
    unsigned int n = 0;
    if (!XQueryTree(dpy, parent, &root, &up, &kids, &n)) return 0;
    Window found = 0;
    for (unsigned int i = 0; i < n && !found; ++i) {
        if (WindowPid(dpy, kids[i], pidAtom) == pid) found = kids[i];
        if (!found) found = FindByPid(dpy, kids[i], pidAtom, pid);
    }
    if (kids) XFree(kids);
    return found;
}

// True/false for the pixel's whiteness; -1 when the window cannot be read.
int IsWhite(Display* dpy, Window w, int x, int y) {
    gXError = false;
    XImage* img = XGetImage(dpy, w, x, y, 1, 1, AllPlanes, ZPixmap);
    XSync(dpy, False);
    if (!img || gXError) {
        if (img) XDestroyImage(img);
        return -1;
    }
    const unsigned long mask = img->red_mask | img->green_mask | img->blue_mask;
    const bool white = (XGetPixel(img, 0, 0) & mask) == mask;
    XDestroyImage(img);
    return white ? 1 : 0;
}

enum class Look { Unreadable, Other, Splash };

// The splash has a plain white band across its middle (the progress bar and its label sit at y 110..143) under
// a dark sky with the logo; no other screen and no blank window looks like that. bare_window draws the same.
Look Inspect(Display* dpy, Window w) {
    static const int white[][2] = {{200, 100}, {20, 170}, {200, 170}, {380, 170}, {200, 190}};
    for (const auto& p : white) {
        const int v = IsWhite(dpy, w, p[0], p[1]);
        if (v < 0) return Look::Unreadable;
        if (v == 0) return Look::Other;
    }
    const int sky = IsWhite(dpy, w, 200, 40);
    return sky < 0 ? Look::Unreadable : sky == 0 ? Look::Splash : Look::Other;
}

}  // namespace

int main(int argc, char** argv) {
    char* end1 = nullptr;
    char* end2 = nullptr;
    const unsigned long pid = argc == 3 ? std::strtoul(argv[1], &end1, 10) : 0;
    const long timeoutMs = argc == 3 ? std::strtol(argv[2], &end2, 10) : 0;
    if (argc != 3 || !end1 || *end1 || !end2 || *end2 || pid == 0 || timeoutMs <= 0) {
        std::fprintf(stderr, "usage: %s PID TIMEOUT_MS\n", argv[0]);
        return 2;
    }
    Display* dpy = XOpenDisplay(nullptr);
    if (!dpy) {
        std::fprintf(stderr, "splash_watch: cannot open the display\n");
        return 2;
    }
    XSetErrorHandler(NoteError);
    const Atom pidAtom = XInternAtom(dpy, "_NET_WM_PID", False);
    const int64_t deadline = NowMicros(CLOCK_MONOTONIC) + timeoutMs * 1000;
    const timespec pause{0, 2 * 1000 * 1000};  // a look every 2 ms: fine enough, and the watcher stays idle
    Window w = 0;
    while (NowMicros(CLOCK_MONOTONIC) < deadline) {
        if (!w) w = FindByPid(dpy, DefaultRootWindow(dpy), pidAtom, pid);
        if (w) {
            const Look look = Inspect(dpy, w);
            if (look == Look::Splash) {
                std::printf("%lld\n", static_cast<long long>(NowMicros(CLOCK_REALTIME)));
                XCloseDisplay(dpy);
                return 0;
            }
            // Not mapped yet, or replaced: look for it afresh.
            if (look == Look::Unreadable) w = 0;
        }
        nanosleep(&pause, nullptr);
    }
    std::fprintf(stderr, "splash_watch: no splash from process %lu within %ld ms\n", pid, timeoutMs);
    XCloseDisplay(dpy);
    return 1;
}
