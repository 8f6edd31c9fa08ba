// Stop requests on Windows: Ctrl+C, Ctrl+Break and the console's close reach a console handler (the
// game's, as a GUI program, only when it runs in the console it was started from); logoff and
// shutdown reach a GUI program's top-level windows as WM_QUERYENDSESSION and WM_ENDSESSION, which
// SDL leaves alone, so a hidden window of ours hears them. Either asks the game to close as its close
// box does and holds the system back until it has, at most the seconds given; then it ends anyway.
#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include <atomic>
#include <cstdlib>

#include "platform/os/os.hpp"

namespace {

std::atomic<bool> gEndAtOnce{false};
std::atomic<void (*)()> gAskClose{nullptr};  // set while in play
std::atomic<unsigned> gSecondsToClose{3};
HANDLE gClosed = CreateEventW(nullptr, TRUE, FALSE, nullptr);  // set once the game closed in time

// Asks for the close and waits for it; a game that does not close in time is ended, and with it
// the programs in its job.
void CloseOrEnd() {
    void (*ask)() = gAskClose.load();
    if (ask) ask();
    if (WaitForSingleObject(gClosed, gSecondsToClose.load() * 1000) != WAIT_OBJECT_0) ExitProcess(1);
}

BOOL WINAPI OnConsoleStop(DWORD) {
    if (gEndAtOnce.load()) ExitProcess(1);
    if (!gAskClose.load()) return FALSE;  // not in play: the system's own handling ends the game
    CloseOrEnd();
    return TRUE;
}

LRESULT CALLBACK SessionWindow(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_QUERYENDSESSION) return TRUE;
    // The session ends once this returns: the game closes first.
    if (message == WM_ENDSESSION) {
        if (wParam && gEndAtOnce.load()) ExitProcess(1);
        if (wParam && gAskClose.load()) CloseOrEnd();
        return 0;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

// A hidden top-level window on a thread of its own, which the session's end reaches even while the
// game's own thread is busy or waiting.
DWORD WINAPI HearSessionEnd(void*) {
    WNDCLASSW windowClass{};
    windowClass.lpfnWndProc = SessionWindow;
    windowClass.hInstance = GetModuleHandleW(nullptr);
    windowClass.lpszClassName = L"TidebreakerSessionEnd";
    RegisterClassW(&windowClass);
    if (!CreateWindowExW(0, windowClass.lpszClassName, L"", WS_OVERLAPPED, 0, 0, 0, 0, nullptr, nullptr,
                         windowClass.hInstance, nullptr))
        return 1;
    MSG message;
    while (GetMessageW(&message, nullptr, 0, 0) > 0) DispatchMessageW(&message);
    return 0;
}

void HandleStopsOnce() {
    static const bool handled = [] {
        SetConsoleCtrlHandler(OnConsoleStop, TRUE);
        if (HANDLE thread = CreateThread(nullptr, 0, HearSessionEnd, nullptr, 0, nullptr)) CloseHandle(thread);
        return true;
    }();
    (void)handled;
}

}  // namespace

namespace os {

EndAtOnceOnStop::EndAtOnceOnStop() {
    HandleStopsOnce();
    gEndAtOnce = true;
}

EndAtOnceOnStop::~EndAtOnceOnStop() { gEndAtOnce = false; }

void CloseOnStop(void (*askClose)(), unsigned seconds) {
    gSecondsToClose = seconds;
    gAskClose = askClose;
    HandleStopsOnce();
}

void StopHandlingStop() { gAskClose = nullptr; }

void ClosedInTime() {
    if (gClosed) SetEvent(gClosed);
}

}  // namespace os
