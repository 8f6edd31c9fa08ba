// Starting programs on Windows: CreateProcessW with a command line built from the argument vector,
// each argument quoted as CommandLineToArgvW reads it back, never through a shell. Each program
// goes into the game's job, which Windows ends with the game's last handle on it: a companion
// never outlives a game that crashed or was killed.
#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include <io.h>

#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "platform/os/os.hpp"
#include "platform/os/windows/wide_text.hpp"

namespace {

std::mutex gLock;
std::map<long, HANDLE> gStarted;  // the programs started and not yet reaped, by process id

// One argument as CommandLineToArgvW (and the C runtime's start-up) reads it back: quoted when it
// is empty or holds a blank or a quote; backslashes doubled only before a quote or the closing one.
std::wstring Quoted(const std::wstring& arg) {
    if (!arg.empty() && arg.find_first_of(L" \t\n\v\"") == std::wstring::npos) return arg;
    std::wstring out = L"\"";
    for (size_t i = 0;; ++i) {
        size_t backslashes = 0;
        while (i < arg.size() && arg[i] == L'\\') {
            ++i;
            ++backslashes;
        }
        if (i == arg.size()) {
            out.append(backslashes * 2, L'\\');
            break;
        }
        out.append(arg[i] == L'"' ? backslashes * 2 + 1 : backslashes, L'\\');
        out += arg[i];
    }
    return out + L"\"";
}

bool IsFile(const std::wstring& path) {
    const DWORD a = GetFileAttributesW(path.c_str());
    return a != INVALID_FILE_ATTRIBUTES && !(a & FILE_ATTRIBUTE_DIRECTORY);
}

// The program's full name: a bare name is looked up in PATH; ".exe" may be left off, as the
// game names its programs alike on every system.
std::wstring FullName(const std::string& program) {
    std::wstring name = Wide(program);
    if (program.find_first_of("/\\") == std::string::npos) {
        wchar_t found[MAX_PATH];
        const DWORD n = SearchPathW(nullptr, name.c_str(), L".exe", MAX_PATH, found, nullptr);
        return n > 0 && n < MAX_PATH ? std::wstring(found, n) : L"";
    }
    if (!IsFile(name) && IsFile(name + L".exe")) name += L".exe";
    return name;
}

// The game's job: whatever is in it ends when the game's process does.
HANDLE Job() {
    static const HANDLE job = [] {
        HANDLE j = CreateJobObjectW(nullptr, nullptr);
        JOBOBJECT_EXTENDED_LIMIT_INFORMATION limits{};
        limits.BasicLimitInformation.LimitFlags = JOB_OBJECT_LIMIT_KILL_ON_JOB_CLOSE;
        if (j && !SetInformationJobObject(j, JobObjectExtendedLimitInformation, &limits, sizeof limits)) {
            CloseHandle(j);
            j = nullptr;
        }
        return j;
    }();
    return job;
}

HANDLE Inheritable(HANDLE h) {
    HANDLE copy = nullptr;
    if (!h || h == INVALID_HANDLE_VALUE ||
        !DuplicateHandle(GetCurrentProcess(), h, GetCurrentProcess(), &copy, 0, TRUE, DUPLICATE_SAME_ACCESS))
        return nullptr;
    return copy;
}

}  // namespace

namespace os {

long StartProgram(const std::string& program, const std::vector<std::string>& args, int stdinFd, bool quiet) {
    const std::wstring full = FullName(program);
    if (full.empty()) return -1;
    std::wstring commandLine = Quoted(Wide(program));
    for (const std::string& a : args) commandLine += L" " + Quoted(Wide(a));

    // Only these copies are inherited: the game's own files open uninheritable.
    SECURITY_ATTRIBUTES inherited{sizeof inherited, nullptr, TRUE};
    HANDLE nul = quiet ? CreateFileW(L"NUL", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                     &inherited, OPEN_EXISTING, 0, nullptr)
                       : nullptr;
    if (nul == INVALID_HANDLE_VALUE) nul = nullptr;
    HANDLE input = stdinFd >= 0 ? Inheritable(reinterpret_cast<HANDLE>(_get_osfhandle(stdinFd))) : nullptr;
    HANDLE output = quiet ? nullptr : Inheritable(GetStdHandle(STD_OUTPUT_HANDLE));
    HANDLE error = quiet ? nullptr : Inheritable(GetStdHandle(STD_ERROR_HANDLE));
    STARTUPINFOW start{};
    start.cb = sizeof start;
    start.dwFlags = STARTF_USESTDHANDLES;
    start.hStdInput = input ? input : nul;
    start.hStdOutput = quiet ? nul : output;
    start.hStdError = quiet ? nul : error;

    // Started suspended, so it runs no instruction outside the job.
    PROCESS_INFORMATION info{};
    const BOOL ok =
        CreateProcessW(full.c_str(), commandLine.data(), nullptr, nullptr, TRUE,
                       CREATE_NO_WINDOW | CREATE_NEW_PROCESS_GROUP | CREATE_SUSPENDED, nullptr, nullptr, &start, &info);
    for (HANDLE h : {nul, input, output, error})
        if (h) CloseHandle(h);
    if (!ok) return -1;
    // Where the job cannot take it (a system without nested jobs), it still ends with the game by
    // its own parent watch.
    if (Job()) AssignProcessToJobObject(Job(), info.hProcess);
    ResumeThread(info.hThread);
    CloseHandle(info.hThread);
    std::lock_guard<std::mutex> hold(gLock);
    gStarted[static_cast<long>(info.dwProcessId)] = info.hProcess;
    return static_cast<long>(info.dwProcessId);
}

void LetProgramsFinish() {
    // Without the limit the job no longer ends them; the companion sees its game gone and fades.
    JOBOBJECT_EXTENDED_LIMIT_INFORMATION limits{};
    if (Job()) SetInformationJobObject(Job(), JobObjectExtendedLimitInformation, &limits, sizeof limits);
}

bool ProgramEnded(long id, int& exitCode) {
    exitCode = -1;
    std::lock_guard<std::mutex> hold(gLock);
    auto it = gStarted.find(id);
    if (it == gStarted.end()) return true;
    if (WaitForSingleObject(it->second, 0) != WAIT_OBJECT_0) return false;
    DWORD code = 0;
    if (GetExitCodeProcess(it->second, &code)) exitCode = static_cast<int>(code);
    CloseHandle(it->second);
    gStarted.erase(it);
    return true;
}

}  // namespace os
