// The entry point on Windows. The C runtime's argv is in the ANSI code page, which cannot hold a
// name like "山田"; the program is given its command line from the wide one, in UTF-8, instead.
// The game is a GUI program (no console window opens with it): its messages go to the console it
// was started from, when there is one and nothing else was given as its standard streams.
#define WIN32_LEAN_AND_MEAN
#include <windows.h>
// after windows.h, which it needs
#include <shellapi.h>

#include <cstdio>
#include <string>
#include <vector>

#include "platform/os/os.hpp"
#include "platform/os/windows/wide_text.hpp"

namespace {

void ReachTheStartingConsole() {
    const DWORD handles[3] = {STD_INPUT_HANDLE, STD_OUTPUT_HANDLE, STD_ERROR_HANDLE};
    bool given = false;
    for (DWORD h : handles) given = given || GetStdHandle(h) != nullptr;
    if (given || !AttachConsole(ATTACH_PARENT_PROCESS)) return;
    std::freopen("CONOUT$", "w", stdout);
    std::freopen("CONOUT$", "w", stderr);
}

}  // namespace

int main(int, char**) {
    ReachTheStartingConsole();
    int count = 0;
    wchar_t** wide = CommandLineToArgvW(GetCommandLineW(), &count);
    if (!wide) {
        std::fprintf(stderr, "cannot read the command line\n");
        return 1;
    }
    std::vector<std::string> args;
    for (int i = 0; i < count; ++i) args.push_back(Utf8(wide[i]));
    LocalFree(wide);
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    return ProgramMain(count, argv.data());
}
