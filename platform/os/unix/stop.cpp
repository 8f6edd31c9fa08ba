// Stop requests on Unix: SIGTERM and SIGINT.
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include "platform/os/os.hpp"

namespace {

// Text building for the signal handler below, async-signal-safe: each writes at `p` and returns
// the end of what it wrote.
char* AppendText(char* p, const char* text) {
    while (*text) *p++ = *text++;
    return p;
}
char* AppendNumber(char* p, long value) {
    char digits[24];
    int n = 0;
    do {
        digits[n++] = static_cast<char>('0' + value % 10);
        value /= 10;
    } while (value > 0);
    while (n > 0) *p++ = digits[--n];
    return p;
}

// While a start-up error is shown, an interrupt or termination request ends the program at once,
// and first the processes it started: SDL's X11 message box runs in a child process that SDL
// waits for without end (retrying on EINTR), so SDL's own handler, which only queues a quit
// event, would leave both running. The child inherits this handler and leaves the same way.
void EndWithChildren(int) {
    char path[64];
    char* p = AppendText(path, "/proc/self/task/");
    p = AppendNumber(p, static_cast<long>(getpid()));  // the main thread, which SDL forks from
    p = AppendText(p, "/children");
    *p = '\0';
    int fd = open(path, O_RDONLY | O_CLOEXEC);
    if (fd >= 0) {
        char buf[1024];
        ssize_t n = read(fd, buf, sizeof buf);
        close(fd);
        long pid = 0;
        for (ssize_t i = 0; i < n; ++i) {
            if (buf[i] >= '0' && buf[i] <= '9') {
                pid = pid * 10 + (buf[i] - '0');
            } else {
                if (pid > 0) kill(static_cast<pid_t>(pid), SIGTERM);
                pid = 0;
            }
        }
        if (pid > 0) kill(static_cast<pid_t>(pid), SIGTERM);
    }
    _exit(1);
}

struct sigaction gBefore[2]{};  // what EndAtOnceOnStop replaced
constexpr int kStopSignals[2] = {SIGTERM, SIGINT};

// SIGTERM and SIGINT in play: SDL's own handler only marks a quit for the next time the game serves
// its events, which a game stuck on anything (a file, a device, the X server) never does. Ours runs
// SDL's and gives the orderly close gSecondsToClose; after that the alarm ends the game, and the
// programs it started, wherever it waits.
unsigned gSecondsToClose = 3;
struct sigaction gSdlOnQuit[2]{};  // SDL's handlers, which ours runs first

void QuitOrEndSoon(int sig) {
    alarm(gSecondsToClose);
    const int i = sig == SIGTERM ? 0 : 1;
    gSdlOnQuit[i].sa_handler(sig);
    // SDL's handler puts itself back in place; ours goes in front of it again.
    struct sigaction ours {};
    ours.sa_handler = QuitOrEndSoon;
    sigemptyset(&ours.sa_mask);
    sigaction(sig, &ours, nullptr);
}

}  // namespace

namespace os {

// A signal ignored when the game started (SIGINT of a background job) stays ignored.
EndAtOnceOnStop::EndAtOnceOnStop() {
    struct sigaction sa {};
    sa.sa_handler = EndWithChildren;
    sigemptyset(&sa.sa_mask);
    for (int i = 0; i < 2; ++i) {
        sigaction(kStopSignals[i], nullptr, &gBefore[i]);
        if (gBefore[i].sa_handler != SIG_IGN) sigaction(kStopSignals[i], &sa, nullptr);
    }
}

EndAtOnceOnStop::~EndAtOnceOnStop() {
    for (int i = 0; i < 2; ++i) sigaction(kStopSignals[i], &gBefore[i], nullptr);
}

// SDL's own handler, which runs first, asks the game to close. A signal that SDL left alone
// (ignored, or at its default, which ends the game anyway) stays as it is.
void CloseOnStop(void (*)(), unsigned seconds) {
    gSecondsToClose = seconds;
    struct sigaction end {};
    end.sa_handler = EndWithChildren;
    sigemptyset(&end.sa_mask);
    sigaction(SIGALRM, &end, nullptr);
    for (int i = 0; i < 2; ++i) {
        struct sigaction now {};
        sigaction(kStopSignals[i], nullptr, &now);
        if (now.sa_handler == QuitOrEndSoon) continue;
        gSdlOnQuit[i] = now;
        if (gSdlOnQuit[i].sa_handler == SIG_DFL || gSdlOnQuit[i].sa_handler == SIG_IGN ||
            (gSdlOnQuit[i].sa_flags & SA_SIGINFO) != 0)
            continue;
        struct sigaction ours {};
        ours.sa_handler = QuitOrEndSoon;
        sigemptyset(&ours.sa_mask);
        sigaction(kStopSignals[i], &ours, nullptr);
    }
}

void StopHandlingStop() {
    for (int i = 0; i < 2; ++i) {
        struct sigaction now {};
        sigaction(kStopSignals[i], nullptr, &now);
        if (now.sa_handler == QuitOrEndSoon) sigaction(kStopSignals[i], &gSdlOnQuit[i], nullptr);
    }
}

void ClosedInTime() { alarm(0); }

}  // namespace os
