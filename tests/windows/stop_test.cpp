// The player's system asking the game to stop on Windows (the session's end, Ctrl+C at its console):
// the game is asked to close as by its close box, and the system is held back until it has; a game
// that does not close in time is ended. The games here are this test program running the helper.
#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include <gtest/gtest.h>
#include <stdlib.h>

#include <fstream>
#include <iterator>
#include <string>
#include <thread>

#include "platform/os/os.hpp"
#include "platform/os/windows/wide_text.hpp"

namespace {

std::string Env(const wchar_t* name) {
    const wchar_t* v = _wgetenv(name);
    return v ? Utf8(v) : "";
}

HANDLE gAsked = CreateEventW(nullptr, TRUE, FALSE, nullptr);
void AskToClose() { SetEvent(gAsked); }

}  // namespace

// The game: in play, stopped by TB_HELPER_STOP (session, console); it closes in time when
// TB_HELPER_CLOSE says yes. It writes what happened to TB_HELPER_OUT.
TEST(WindowsStopHelper, DISABLED_Game) {
    std::ofstream out(os::Utf8Path(Env(L"TB_HELPER_OUT")), std::ios::binary);
    os::CloseOnStop(AskToClose, 1);
    const bool closes = Env(L"TB_HELPER_CLOSE") == "yes";
    std::thread game([&] {
        if (WaitForSingleObject(gAsked, 20000) != WAIT_OBJECT_0) return;
        out << "asked\n" << std::flush;
        if (closes) os::ClosedInTime();
        else Sleep(INFINITE);  // stuck: only the deadline ends it
    });
    if (Env(L"TB_HELPER_STOP") == "session") {
        HWND window = nullptr;
        for (int i = 0; i < 200 && !window; ++i, Sleep(50)) window = FindWindowW(L"TidebreakerSessionEnd", nullptr);
        ASSERT_NE(window, nullptr);
        SendMessageW(window, WM_QUERYENDSESSION, 0, 0);
        SendMessageW(window, WM_ENDSESSION, TRUE, 0);  // returns once the game closed
    } else {
        GenerateConsoleCtrlEvent(CTRL_C_EVENT, 0);
    }
    game.join();
    out << "returned\n";
}

TEST(WindowsStop, TheSessionsEndAndCtrlCCloseTheGameOrEndIt) {
    struct Case {
        const wchar_t* stop;
        const wchar_t* closes;
        DWORD exitCode;
        const char* said;
    };
    const Case cases[] = {
        {L"session", L"yes", 0, "asked\nreturned\n"},
        {L"session", L"no", 1, "asked\n"},
        {L"console", L"yes", 0, "asked\nreturned\n"},
        {L"console", L"no", 1, "asked\n"},
    };
    wchar_t self[MAX_PATH], temp[MAX_PATH + 1];
    GetModuleFileNameW(nullptr, self, MAX_PATH);
    GetTempPathW(MAX_PATH + 1, temp);
    // The session's end reaches windows alone: wine without a display makes none.
    HWND probe = CreateWindowExW(0, L"STATIC", L"", WS_OVERLAPPED, 0, 0, 0, 0, nullptr, nullptr, nullptr, nullptr);
    if (probe) DestroyWindow(probe);
    for (const Case& c : cases) {
        if (!probe && std::wstring(c.stop) == L"session") continue;
        SCOPED_TRACE(Utf8(c.stop) + " " + Utf8(c.closes));
        const std::wstring out = std::wstring(temp) + L"tb-stop-" + std::to_wstring(GetCurrentProcessId());
        DeleteFileW(out.c_str());
        _wputenv_s(L"TB_HELPER_OUT", out.c_str());
        _wputenv_s(L"TB_HELPER_STOP", c.stop);
        _wputenv_s(L"TB_HELPER_CLOSE", c.closes);
        std::wstring commandLine =
            L"unit_tests --gtest_also_run_disabled_tests --gtest_filter=WindowsStopHelper.DISABLED_Game";
        STARTUPINFOW start{};
        start.cb = sizeof start;
        PROCESS_INFORMATION game{};
        // A console of its own, so that its Ctrl+C reaches it alone.
        ASSERT_TRUE(CreateProcessW(self, commandLine.data(), nullptr, nullptr, FALSE, CREATE_NEW_CONSOLE, nullptr,
                                   nullptr, &start, &game));
        CloseHandle(game.hThread);
        const bool ended = WaitForSingleObject(game.hProcess, 30000) == WAIT_OBJECT_0;
        if (!ended) TerminateProcess(game.hProcess, 99);
        DWORD code = 99;
        GetExitCodeProcess(game.hProcess, &code);
        CloseHandle(game.hProcess);
        std::ifstream in(out.c_str(), std::ios::binary);
        const std::string said(std::istreambuf_iterator<char>(in), {});
        in.close();
        DeleteFileW(out.c_str());
        EXPECT_TRUE(ended);
        EXPECT_EQ(code, c.exitCode);
        EXPECT_EQ(said, c.said);
    }
    if (!probe) GTEST_SKIP() << "no window system here (wine without a display): the session's end was not tried";
}
