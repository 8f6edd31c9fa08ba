// Programs the game starts on Windows: their arguments arrive as given, letters, blanks, quotes
// and all, never read by a shell; and a program started by a game that is killed hard ends with it.
// The programs here are this test program itself, running one of the helpers below.
#define WIN32_LEAN_AND_MEAN
#include <windows.h>
// after windows.h, which it needs
#include <shellapi.h>

#include <gtest/gtest.h>
#include <stdlib.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/os/os.hpp"
#include "platform/os/windows/wide_text.hpp"

namespace {

std::string Self() {
    wchar_t exe[MAX_PATH];
    GetModuleFileNameW(nullptr, exe, MAX_PATH);
    return Utf8(exe);
}

std::string Env(const wchar_t* name) {
    const wchar_t* v = _wgetenv(name);
    return v ? Utf8(v) : "";
}

std::vector<std::string> Helper(const char* name, std::vector<std::string> more = {}) {
    std::vector<std::string> args{"--gtest_also_run_disabled_tests",
                                  std::string("--gtest_filter=WindowsProgramsHelper.DISABLED_") + name};
    args.insert(args.end(), more.begin(), more.end());
    return args;
}

std::string ReadAll(const std::string& path) {
    std::ifstream in(os::Utf8Path(path), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Waits up to `ms` for `path` to hold something.
std::string WaitForFile(const std::string& path, int ms) {
    for (int waited = 0; waited < ms; waited += 50) {
        const std::string s = ReadAll(path);
        if (!s.empty() && s.back() == '\n') return s;
        Sleep(50);
    }
    return "";
}

std::string TempFile(const char* name) {
    wchar_t base[MAX_PATH + 1];
    GetTempPathW(MAX_PATH + 1, base);
    return Utf8(base) + "tb-programs-" + std::to_string(GetCurrentProcessId()) + "-" + name;
}

}  // namespace

// Run only as the programs the tests below start. Each writes what it has to say to the file named
// by TB_HELPER_OUT, a line at a time.
TEST(WindowsProgramsHelper, DISABLED_WriteArguments) {
    std::ofstream out(os::Utf8Path(Env(L"TB_HELPER_OUT")), std::ios::binary);
    int count = 0;
    wchar_t** wide = CommandLineToArgvW(GetCommandLineW(), &count);
    for (int i = 3; i < count; ++i) out << Utf8(wide[i]) << "|";
    out << "\n";
    LocalFree(wide);
}

TEST(WindowsProgramsHelper, DISABLED_Sleep) { Sleep(60000); }

// The game: starts a companion (the sleeper), says its id, and waits to be killed.
TEST(WindowsProgramsHelper, DISABLED_GameWithACompanion) {
    const long companion = os::StartProgram(Self(), Helper("Sleep"), -1, true);
    std::ofstream(os::Utf8Path(Env(L"TB_HELPER_OUT")), std::ios::binary) << companion << "\n";
    Sleep(60000);
}

TEST(WindowsPrograms, ArgumentsArriveAsGivenWithoutAShell) {
    const std::string out = TempFile("arguments");
    _wputenv_s(L"TB_HELPER_OUT", Wide(out).c_str());
    const std::vector<std::string> given = {"plain",
                                            "two words",
                                            "",
                                            "say \"hi\"",
                                            "C:\\trailing\\",
                                            "a\\\\\"b",
                                            "Zo\xc3\xab \xe5\xb1\xb1\xe7\x94\xb0",
                                            "& echo owned %PATH% | more"};
    const long id = os::StartProgram(Self(), Helper("WriteArguments", given), -1, true);
    ASSERT_GT(id, 0);
    std::string want;
    for (const std::string& g : given) want += g + "|";
    EXPECT_EQ(WaitForFile(out, 20000), want + "\n");
    int code = 0;
    for (int waited = 0; waited < 20000 && !os::ProgramEnded(id, code); waited += 50) Sleep(50);
    EXPECT_EQ(code, 0);
    DeleteFileW(Wide(out).c_str());
    EXPECT_EQ(os::StartProgram("no-such-program-of-the-game", {}), -1);
}

TEST(WindowsPrograms, ACompanionEndsWithAGameKilledHard) {
    const std::string out = TempFile("companion");
    _wputenv_s(L"TB_HELPER_OUT", Wide(out).c_str());
    // The game is started plainly, in no job of ours, as a player starts it.
    std::wstring commandLine = L"unit_tests";
    for (const std::string& a : Helper("GameWithACompanion")) commandLine += L" " + Wide(a);
    STARTUPINFOW start{};
    start.cb = sizeof start;
    PROCESS_INFORMATION game{};
    ASSERT_TRUE(CreateProcessW(Wide(Self()).c_str(), commandLine.data(), nullptr, nullptr, FALSE, CREATE_NO_WINDOW,
                               nullptr, nullptr, &start, &game));
    CloseHandle(game.hThread);
    const std::string said = WaitForFile(out, 20000);
    ASSERT_FALSE(said.empty());
    const DWORD companionId = static_cast<DWORD>(std::stol(said));
    HANDLE companion = OpenProcess(SYNCHRONIZE | PROCESS_TERMINATE, FALSE, companionId);
    ASSERT_NE(companion, nullptr);
    HANDLE gameProcess = game.hProcess;
    EXPECT_EQ(WaitForSingleObject(companion, 0), static_cast<DWORD>(WAIT_TIMEOUT));  // it runs
    TerminateProcess(gameProcess, 9);
    WaitForSingleObject(gameProcess, 10000);
    const bool ended = WaitForSingleObject(companion, 10000) == WAIT_OBJECT_0;
    EXPECT_TRUE(ended) << "the companion outlived its game";
    if (!ended) TerminateProcess(companion, 1);
    CloseHandle(companion);
    CloseHandle(gameProcess);
    DeleteFileW(Wide(out).c_str());
}
