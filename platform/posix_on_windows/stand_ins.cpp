// The POSIX stand-ins of include/posix_on_windows.h, on Win32. A STOPGAP of the Windows port's
// first phase: the second phase replaces this folder with the Win32 side of the OS interface.
#define WIN32_LEAN_AND_MEAN
#include <windows.h>
// after windows.h, which it needs
#include <tlhelp32.h>

#include <direct.h>
#include <dirent.h>
#include <fcntl.h>
#include <grp.h>
#include <io.h>
#include <poll.h>
#include <pwd.h>
#include <signal.h>
#include <spawn.h>
#include <sys/file.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdarg>
#include <cstdlib>
#include <cstring>
#include <map>
#include <mutex>
#include <string>
#include <vector>

namespace {

// Turns a CRT descriptor into the Win32 handle behind it, for the Win32 calls below.
HANDLE OsHandle(int fd) { return reinterpret_cast<HANDLE>(_get_osfhandle(fd)); }

timespec FromFileTime(const FILETIME& t) {
    // 100 ns ticks since 1601 to seconds and nanoseconds since 1970.
    unsigned long long ticks = (static_cast<unsigned long long>(t.dwHighDateTime) << 32) | t.dwLowDateTime;
    ticks -= 116444736000000000ULL;
    // Worked: a time 12345678 ticks past the 1970 mark gives 1 s and 2345678 × 100 = 234567800 ns.
    return timespec{static_cast<time_t>(ticks / 10000000ULL), static_cast<long>(ticks % 10000000ULL) * 100};
}

void FromCrtStat(const struct _stat64& s, struct tb_stat_stand_in* st) {
    st->st_dev = s.st_dev;
    st->st_ino = s.st_ino;
    st->st_mode = s.st_mode;
    st->st_nlink = s.st_nlink;
    // No POSIX owners: every file the player reaches counts as the player's, as getuid() says.
    st->st_uid = getuid();
    st->st_gid = getuid();
    st->st_rdev = s.st_rdev;
    st->st_size = s.st_size;
    st->st_atime = s.st_atime;
    st->st_mtime = s.st_mtime;
    st->st_ctime = s.st_ctime;
    st->st_mtim = timespec{s.st_mtime, 0};
}

// Fills a name pattern's trailing XXXXXX with letters and digits, new ones each call.
bool FillPattern(char* pattern) {
    size_t n = std::strlen(pattern);
    // Only a name of at least six characters ending in XXXXXX is filled; for example, "tmpXXXXXX"
    // (9 long) has positions 3 to 8 replaced.
    if (n < 6 || std::strcmp(pattern + n - 6, "XXXXXX") != 0) return false;
    // Seeded once per process from the tick count and the process id, so two processes started in
    // the same millisecond still draw different letters.
    static unsigned long long state = GetTickCount64() ^ (static_cast<unsigned long long>(GetCurrentProcessId()) << 32);
    static const char kLetters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    for (size_t i = n - 6; i < n; ++i) {
        // Each character advances the 64-bit state by a multiply-add that wraps modulo 2^64; the
        // bits from 33 up pick one of the 62 characters.
        state = state * 6364136223846793005ULL + 1442695040888963407ULL;
        pattern[i] = kLetters[(state >> 33) % 62];
    }
    return true;
}

// The programs this one started and has not yet waited for, by process id.
std::mutex gChildrenLock;
// Each value is the child's process handle from CreateProcessA. waitpid closes and removes it;
// kill uses it without closing it.
std::map<pid_t, HANDLE> gChildren;

// One argument as CommandLineToArgvW (and the CRT's start-up) reads it back: quoted when it is
// empty or holds a blank or a quote; backslashes doubled only before a quote or the closing quote.
std::string QuoteArgument(const std::string& arg) {
    // Plain words pass unchanged, so a\b stays a\b: a backslash only matters before a quote.
    if (!arg.empty() && arg.find_first_of(" \t\n\v\"") == std::string::npos) return arg;
    std::string out = "\"";
    for (size_t i = 0;; ++i) {
        size_t backslashes = 0;
        while (i < arg.size() && arg[i] == '\\') {
            ++i;
            ++backslashes;
        }
        if (i == arg.size()) {
            out.append(backslashes * 2, '\\');
            break;
        }
        if (arg[i] == '"') {
            out.append(backslashes * 2 + 1, '\\');
        } else {
            out.append(backslashes, '\\');
        }
        out += arg[i];
    }
    return out + "\"";
}

// True only for something that exists and is not a folder.
bool IsFile(const std::string& path) {
    DWORD a = GetFileAttributesA(path.c_str());
    return a != INVALID_FILE_ATTRIBUTES && !(a & FILE_ATTRIBUTE_DIRECTORY);
}

// Returns an errno value instead of setting errno, as posix_spawn does: ENOENT when no program is
// found, EACCES for any other CreateProcessA failure. On success the child's process handle is
// kept in gChildren for waitpid and kill.
int Spawn(pid_t* pid, const char* file, bool search, const posix_spawn_file_actions_t* actions,
          const posix_spawnattr_t* attr, char* const argv[]) {
    // Windows finds a program by its full name; ours are named without .exe, as on Linux.
    std::string program = file;
    if (search) {
        char found[MAX_PATH];
        // SearchPathA with no path list uses the system's search order, and adds .exe when the
        // name has no extension.
        if (SearchPathA(nullptr, file, ".exe", MAX_PATH, found, nullptr) == 0) return ENOENT;
        program = found;
    } else if (!IsFile(program) && IsFile(program + ".exe")) {
        program += ".exe";
    }
    std::string commandLine;
    // Each argument, argv[0] included, is quoted on its own and joined by single spaces, since
    // Windows hands the child a single string.
    for (size_t i = 0; argv[i]; ++i) {
        if (i > 0) commandLine += ' ';
        commandLine += QuoteArgument(argv[i]);
    }
    STARTUPINFOA start{};
    start.cb = sizeof start;
    HANDLE input = nullptr, nul = nullptr;
    // Standard handles are set only when some action asks for it; otherwise the child gets the
    // usual inherited ones.
    if (actions && (actions->stdinFd >= 0 || actions->toNul[0] || actions->toNul[1] || actions->toNul[2])) {
        // A handle the child is to inherit must be inheritable, hence TRUE here and in
        // DuplicateHandle; descriptors from pipe() and socketpair() are not inheritable
        // themselves.
        SECURITY_ATTRIBUTES inherited{sizeof inherited, nullptr, TRUE};
        if (actions->toNul[0] || actions->toNul[1] || actions->toNul[2])
            nul = CreateFileA("NUL", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, &inherited,
                              OPEN_EXISTING, 0, nullptr);
        if (actions->stdinFd >= 0)
            DuplicateHandle(GetCurrentProcess(), OsHandle(actions->stdinFd), GetCurrentProcess(), &input, 0, TRUE,
                            DUPLICATE_SAME_ACCESS);
        start.dwFlags = STARTF_USESTDHANDLES;
        // A given stdin descriptor wins over a NUL stdin; streams that are not redirected keep
        // this process's own.
        start.hStdInput = input ? input : actions->toNul[0] ? nul : GetStdHandle(STD_INPUT_HANDLE);
        start.hStdOutput = actions->toNul[1] ? nul : GetStdHandle(STD_OUTPUT_HANDLE);
        start.hStdError = actions->toNul[2] ? nul : GetStdHandle(STD_ERROR_HANDLE);
    }
    // No console window opens for a console-mode child.
    DWORD flags = CREATE_NO_WINDOW;
    if (attr && (attr->flags & POSIX_SPAWN_SETPGROUP)) flags |= CREATE_NEW_PROCESS_GROUP;
    PROCESS_INFORMATION info{};
    // CreateProcessA may write into the command line, so it gets the string's writable buffer.
    // Inheriting handles (TRUE) is what lets the chosen standard handles reach the child.
    BOOL ok = CreateProcessA(program.c_str(), commandLine.data(), nullptr, nullptr, TRUE, flags, nullptr, nullptr,
                             &start, &info);
    // The child holds its own copies by now, so the parent's copies are closed on success and
    // failure alike.
    if (input) CloseHandle(input);
    if (nul && nul != INVALID_HANDLE_VALUE) CloseHandle(nul);
    if (!ok) return GetLastError() == ERROR_FILE_NOT_FOUND || GetLastError() == ERROR_PATH_NOT_FOUND ? ENOENT : EACCES;
    // Only the process handle is needed later; the thread handle is let go at once.
    CloseHandle(info.hThread);
    std::lock_guard<std::mutex> hold(gChildrenLock);
    gChildren[static_cast<pid_t>(info.dwProcessId)] = info.hProcess;
    if (pid) *pid = static_cast<pid_t>(info.dwProcessId);
    return 0;
}

// Walks a snapshot of all processes for this one's entry; returns 0 when the snapshot fails or no
// entry matches.
DWORD ParentProcessId() {
    DWORD me = GetCurrentProcessId(), parent = 0;
    HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
    if (snapshot == INVALID_HANDLE_VALUE) return 0;
    PROCESSENTRY32 entry{};
    entry.dwSize = sizeof entry;
    for (BOOL more = Process32First(snapshot, &entry); more; more = Process32Next(snapshot, &entry))
        if (entry.th32ProcessID == me) parent = entry.th32ParentProcessID;
    CloseHandle(snapshot);
    return parent;
}

}  // namespace

// Set before anything of ours runs. POSIX knows no text mode: every file opens binary. And the SDL
// platform's display check looks for X11's or Wayland's variables, where Windows always has its
// own display: naming SDL's one video driver here answers it.
__attribute__((constructor(101))) static void StandInsFirst() {
    *__p__fmode() = _O_BINARY;
    // Set only when unset, so a driver named in the environment stands.
    if (!std::getenv("SDL_VIDEODRIVER")) _putenv_s("SDL_VIDEODRIVER", "windows");
}

// rename() that replaces an existing file, as POSIX's does and the CRT's does not; the link sends
// every call of rename() here (-Wl,--wrap=rename).
extern "C" int __wrap_rename(const char* from, const char* to) {
    // MOVEFILE_WRITE_THROUGH returns only once the move is on the disk. Any failure other than a
    // missing file or folder is reported as EACCES.
    if (MoveFileExA(from, to, MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) return 0;
    errno = GetLastError() == ERROR_FILE_NOT_FOUND || GetLastError() == ERROR_PATH_NOT_FOUND ? ENOENT : EACCES;
    return -1;
}

// fcntl and fchmod do nothing and report success; mkdir drops the mode.
int fcntl(int, int, ...) { return 0; }
int fchmod(int, mode_t) { return 0; }
int mkdir(const char* path, mode_t) { return _mkdir(path); }
// Always fails with ENOSYS.
int mkfifo(const char*, mode_t) {
    errno = ENOSYS;
    return -1;
}

// Only paths relative to the working folder (AT_FDCWD) are taken, and the flags are ignored.
// times[0] becomes the access time and times[1] the modification time; the creation time is left
// alone.
int utimensat(int dirFd, const char* path, const struct timespec times[2], int) {
    if (dirFd != AT_FDCWD) {
        errno = EINVAL;
        return -1;
    }
    // FILE_FLAG_BACKUP_SEMANTICS lets a folder be opened as well as a file; any failure to open is
    // reported as ENOENT.
    HANDLE h = CreateFileA(path, FILE_WRITE_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                           OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (h == INVALID_HANDLE_VALUE) {
        errno = ENOENT;
        return -1;
    }
    FILETIME t[2];
    for (int i = 0; i < 2; ++i) {
        // The reverse of FromFileTime: 1 s and 500 ns give 10000000 + 5 ticks, plus the
        // 1601-to-1970 gap. Nanoseconds below 100 are dropped.
        unsigned long long ticks = static_cast<unsigned long long>(times[i].tv_sec) * 10000000ULL +
                                   static_cast<unsigned long long>(times[i].tv_nsec) / 100 + 116444736000000000ULL;
        t[i].dwLowDateTime = static_cast<DWORD>(ticks);
        t[i].dwHighDateTime = static_cast<DWORD>(ticks >> 32);
    }
    BOOL ok = SetFileTime(h, nullptr, &t[0], &t[1]);
    CloseHandle(h);
    return ok ? 0 : -1;
}

int lutimes(const char* path, const struct timeval* times) {
    // Microseconds times 1000 give nanoseconds, e.g. 250 µs becomes 250000 ns.
    const timespec t[2] = {{times[0].tv_sec, times[0].tv_usec * 1000L}, {times[1].tv_sec, times[1].tv_usec * 1000L}};
    return utimensat(AT_FDCWD, path, t, 0);
}

// The pipe has a 4096-byte buffer, is binary, and is not inherited by started programs
// (_O_NOINHERIT).
int pipe(int ends[2]) { return _pipe(ends, 4096, _O_BINARY | _O_NOINHERIT); }

// The CRT fills the fields, then GetFileAttributesExA gives the write time in 100 ns ticks. When
// that second call fails, the result still counts as success, with st_mtim in whole seconds.
int tb_stat_stand_in(const char* path, struct tb_stat_stand_in* st) {
    struct _stat64 s;
    if (_stat64(path, &s) != 0) return -1;
    FromCrtStat(s, st);
    WIN32_FILE_ATTRIBUTE_DATA a;
    if (GetFileAttributesExA(path, GetFileExInfoStandard, &a)) st->st_mtim = FromFileTime(a.ftLastWriteTime);
    return 0;
}

// Same as the path form, but asks the descriptor's handle through GetFileTime.
int tb_fstat_stand_in(int fd, struct tb_stat_stand_in* st) {
    struct _stat64 s;
    if (_fstat64(fd, &s) != 0) return -1;
    FromCrtStat(s, st);
    FILETIME written;
    if (GetFileTime(OsHandle(fd), nullptr, nullptr, &written)) st->st_mtim = FromFileTime(written);
    return 0;
}

// A fixed id for every caller; FromCrtStat also gives it as each file's owner and group.
uid_t getuid() { return 1000; }
uid_t geteuid() { return 1000; }

// The parent's process id while it runs, 1 once it has ended (as Linux hands an orphan to init).
pid_t getppid() {
    // Both statics are set on the first call only. The parent is looked up once and its handle
    // stays open for the life of the process, so later calls only test whether it has ended.
    static const DWORD parent = ParentProcessId();
    static const HANDLE handle = parent ? OpenProcess(SYNCHRONIZE, FALSE, parent) : nullptr;
    // A zero-time wait that finds the handle signalled means the parent has exited; failing to
    // open the parent also answers 1.
    if (!handle || WaitForSingleObject(handle, 0) == WAIT_OBJECT_0) return 1;
    return static_cast<pid_t>(parent);
}

// _commit asks Windows to write the file's buffers to disk.
int fsync(int fd) { return _commit(fd); }

int link(const char* existing, const char* name) {
    // CreateHardLinkA takes the new name first, the reverse of link().
    if (CreateHardLinkA(name, existing, nullptr)) return 0;
    errno = GetLastError() == ERROR_ALREADY_EXISTS ? EEXIST : GetLastError() == ERROR_FILE_NOT_FOUND ? ENOENT : EPERM;
    return -1;
}

// Only /proc/self/exe is known, and it is answered with this program's path; any other path gives
// ENOENT.
ssize_t readlink(const char* path, char* buf, size_t size) {
    if (std::strcmp(path, "/proc/self/exe") != 0) {
        errno = ENOENT;
        return -1;
    }
    char exe[MAX_PATH];
    DWORD n = GetModuleFileNameA(nullptr, exe, MAX_PATH);
    // n equal to MAX_PATH means the path was cut short, so it is refused.
    if (n == 0 || n >= MAX_PATH) {
        errno = ENAMETOOLONG;
        return -1;
    }
    // Windows takes '/' as well as '\'; the code that reads this splits at '/'.
    for (DWORD i = 0; i < n; ++i)
        if (exe[i] == '\\') exe[i] = '/';
    // As with POSIX readlink, no terminating NUL is written, and a buffer that is too small gets
    // the first size bytes.
    size_t copied = n < size ? n : size;
    std::memcpy(buf, exe, copied);
    return static_cast<ssize_t>(copied);
}

// The caller's flags are added to read-write, create and exclusive. _O_EXCL makes an existing name
// fail with EEXIST instead of opening it. A pattern without the trailing XXXXXX gives EINVAL.
int mkostemp(char* pattern, int flags) {
    for (int tries = 0; tries < 100; ++tries) {
        if (!FillPattern(pattern)) {
            errno = EINVAL;
            return -1;
        }
        int fd = _open(pattern, _O_RDWR | _O_CREAT | _O_EXCL | flags, _S_IREAD | _S_IWRITE);
        // Any result except an existing name returns at once: the descriptor, or -1 with _open's
        // errno.
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    // After 100 tries, errno is left as EEXIST.
    return -1;
}

// Works like mkostemp, with _mkdir failing with EEXIST for a taken name; on success it returns the
// filled pattern itself.
char* mkdtemp(char* pattern) {
    for (int tries = 0; tries < 100; ++tries) {
        if (!FillPattern(pattern)) {
            errno = EINVAL;
            return nullptr;
        }
        if (_mkdir(pattern) == 0) return pattern;
        if (errno != EEXIST) return nullptr;
    }
    return nullptr;
}

int setenv(const char* name, const char* value, int overwrite) {
    // With overwrite 0, an existing variable is kept and the call still counts as success.
    if (!overwrite && std::getenv(name)) return 0;
    return _putenv_s(name, value) == 0 ? 0 : -1;
}

// _putenv_s takes an empty value as removing the variable.
int unsetenv(const char* name) { return _putenv_s(name, "") == 0 ? 0 : -1; }

// Always fails with ENOSYS; programs are started through posix_spawn below.
pid_t fork() {
    errno = ENOSYS;
    return -1;
}

// No user database: always returns null.
struct passwd* getpwuid(uid_t) {
    return nullptr;
}

// The lock spans the whole file: offset 0 from the zeroed OVERLAPPED, length MAXDWORD:MAXDWORD.
// LOCK_SH without LOCK_EX takes a shared lock.
int flock(int fd, int operation) {
    HANDLE h = OsHandle(fd);
    OVERLAPPED at{};
    if (operation & LOCK_UN) return UnlockFileEx(h, 0, MAXDWORD, MAXDWORD, &at) ? 0 : -1;
    DWORD flags =
        (operation & LOCK_EX ? LOCKFILE_EXCLUSIVE_LOCK : 0) | (operation & LOCK_NB ? LOCKFILE_FAIL_IMMEDIATELY : 0);
    if (LockFileEx(h, flags, 0, MAXDWORD, MAXDWORD, &at)) return 0;
    // With LOCK_NB, a lock held elsewhere gives ERROR_LOCK_VIOLATION, reported as EWOULDBLOCK; any
    // other failure is reported as EBADF.
    errno = GetLastError() == ERROR_LOCK_VIOLATION ? EWOULDBLOCK : EBADF;
    return -1;
}

namespace {

// SIGALRM: its handler, and the timer that runs it once when alarm() says.
std::mutex gAlarmLock;
// SIG_DFL until sigaction sets it. RunAlarm reads it on the timer's thread, hence the lock.
void (*gAlarmHandler)(int) = SIG_DFL;
HANDLE gAlarmTimer = nullptr;

// Runs on a timer-queue thread, not the thread it interrupts. The handler is copied under the lock
// and called outside it, so a handler that calls alarm() or sigaction() does not deadlock on
// gAlarmLock.
void CALLBACK RunAlarm(void*, BOOLEAN) {
    void (*handler)(int);
    {
        std::lock_guard<std::mutex> hold(gAlarmLock);
        handler = gAlarmHandler;
    }
    // The default action ends the process with 128 plus the signal number as its exit code, as a
    // shell reports a killed program.
    if (handler == SIG_DFL) ExitProcess(128 + SIGALRM);
    if (handler != SIG_IGN) handler(SIGALRM);
}

// The folders dirfd() has named, by their stand-in descriptor (an index past any real one).
constexpr int kFirstFolderFd = 1 << 20;
// Guards gFolders, which dirfd() writes and FolderOf() reads.
std::mutex gFoldersLock;
// Index i holds the folder behind descriptor kFirstFolderFd + i; entries are never removed.
std::vector<std::string> gFolders;

// Worked: with kFirstFolderFd at 1048576, descriptor 1048577 names gFolders[1]. Anything below
// 1048576 or past the end gives false. The dirFd test comes first, so the wrapped index of a
// smaller descriptor is never used.
bool FolderOf(int dirFd, std::string& folder) {
    std::lock_guard<std::mutex> hold(gFoldersLock);
    const size_t i = static_cast<size_t>(dirFd - kFirstFolderFd);
    if (dirFd < kFirstFolderFd || i >= gFolders.size()) return false;
    folder = gFolders[i];
    return true;
}

}  // namespace

// Always returns 0, not the seconds left on an earlier alarm. Each call cancels the pending timer
// before setting another, and 0 seconds only cancels.
unsigned alarm(unsigned seconds) {
    std::lock_guard<std::mutex> hold(gAlarmLock);
    if (gAlarmTimer) {
        // Not waiting for a running handler, which may be the caller.
        DeleteTimerQueueTimer(nullptr, gAlarmTimer, nullptr);
        gAlarmTimer = nullptr;
    }
    if (seconds > 0)
        CreateTimerQueueTimer(&gAlarmTimer, nullptr, RunAlarm, nullptr, seconds * 1000, 0, WT_EXECUTEONLYONCE);
    return 0;
}

// There are no POSIX owners or identities to change: the ownership calls fail with ENOSYS, the
// identity calls with EPERM.
int chown(const char*, uid_t, gid_t) {
    errno = ENOSYS;
    return -1;
}
int lchown(const char*, uid_t, gid_t) {
    errno = ENOSYS;
    return -1;
}
int setuid(uid_t) {
    errno = EPERM;
    return -1;
}
int setgid(gid_t) {
    errno = EPERM;
    return -1;
}
int setgroups(size_t, const gid_t*) {
    errno = EPERM;
    return -1;
}

// Gives a descriptor that fstatat and unlinkat turn back into the folder; the same folder always
// gets the same number.
int dirfd(DIR* dir) {
    // The CRT keeps the folder as the search pattern it opened: "folder\*".
    std::string folder = dir->dd_name;
    // For example, "saves\*" loses the '*' and then the separator, leaving "saves".
    if (!folder.empty() && folder.back() == '*') folder.pop_back();
    if (!folder.empty() && (folder.back() == '\\' || folder.back() == '/')) folder.pop_back();
    std::lock_guard<std::mutex> hold(gFoldersLock);
    size_t i = 0;
    while (i < gFolders.size() && gFolders[i] != folder) ++i;
    // A new folder is appended, so its index is the old size.
    if (i == gFolders.size()) gFolders.push_back(folder);
    return kFirstFolderFd + static_cast<int>(i);
}

// Flags are ignored. A folder descriptor from dirfd is joined to the name with '/', AT_FDCWD uses
// the name as it is, and any other descriptor gives EBADF.
int fstatat(int dirFd, const char* name, struct tb_stat_stand_in* st, int) {
    std::string folder;
    if (dirFd != AT_FDCWD && !FolderOf(dirFd, folder)) {
        errno = EBADF;
        return -1;
    }
    return tb_stat_stand_in(dirFd == AT_FDCWD ? name : (folder + "/" + name).c_str(), st);
}

// Same lookup as fstatat, then an ordinary unlink; the flags are ignored.
int unlinkat(int dirFd, const char* name, int) {
    std::string folder;
    if (dirFd != AT_FDCWD && !FolderOf(dirFd, folder)) {
        errno = EBADF;
        return -1;
    }
    return unlink(dirFd == AT_FDCWD ? name : (folder + "/" + name).c_str());
}

int sigaction(int sig, const struct sigaction* act, struct sigaction* old) {
    // The CRT has no SIGALRM, so its handler lives in gAlarmHandler for RunAlarm; flags and masks
    // are neither kept nor reported.
    if (sig == SIGALRM) {
        std::lock_guard<std::mutex> hold(gAlarmLock);
        if (old) *old = {gAlarmHandler, 0, 0};
        if (act) gAlarmHandler = act->sa_handler;
        return 0;
    }
    // Only these four signals go to the CRT's signal(); any other signal is accepted and does
    // nothing.
    if (sig != SIGINT && sig != SIGTERM && sig != SIGABRT && sig != SIGBREAK) {
        if (old) *old = {};  // a signal Windows never sends
        return 0;
    }
    void (*previous)(int) = nullptr;
    if (act) {
        previous = signal(sig, act->sa_handler);
    } else {
        // The CRT has no query, so with no new action the handler is read by swapping in SIG_DFL
        // and putting the old one straight back.
        previous = signal(sig, SIG_DFL);
        signal(sig, previous);
    }
    if (old) *old = {previous, 0, 0};
    return 0;
}

// A set is a bitmask with bit n for signal n; it is only ever passed to sigprocmask.
int sigemptyset(sigset_t* set) {
    *set = 0;
    return 0;
}
int sigaddset(sigset_t* set, int sig) {
    *set |= 1UL << sig;
    return 0;
}
// Blocks nothing; an old set, when asked for, comes back empty.
int sigprocmask(int, const sigset_t*, sigset_t* old) {
    if (old) *old = 0;
    return 0;
}

// A child of ours is found by its kept handle, which stays open for waitpid; any other process is
// opened here and closed afterwards.
int kill(pid_t pid, int sig) {
    HANDLE h = nullptr;
    bool ours = false;
    {
        std::lock_guard<std::mutex> hold(gChildrenLock);
        auto it = gChildren.find(pid);
        if (it != gChildren.end()) {
            h = it->second;
            ours = true;
        }
    }
    if (!h) h = OpenProcess(PROCESS_TERMINATE | SYNCHRONIZE, FALSE, static_cast<DWORD>(pid));
    if (!h) {
        errno = ESRCH;
        return -1;
    }
    // Signal 0 only tests that the process exists. Any other signal ends it with exit code 128 +
    // sig, e.g. 137 for 9.
    BOOL ok = sig == 0 || TerminateProcess(h, 128 + static_cast<UINT>(sig));
    if (!ours) CloseHandle(h);
    return ok ? 0 : -1;
}

// Accepted and ignored.
int prctl(int, ...) { return 0; }

int posix_spawn_file_actions_init(posix_spawn_file_actions_t* actions) {
    *actions = {-1, {false, false, false}};
    return 0;
}
int posix_spawn_file_actions_destroy(posix_spawn_file_actions_t*) { return 0; }
int posix_spawn_file_actions_adddup2(posix_spawn_file_actions_t* actions, int fd, int newFd) {
    // Only a dup onto descriptor 0 is supported, and Spawn passes fd to the child as its standard
    // input. Errors are returned, not set in errno.
    if (newFd != 0) return EINVAL;
    actions->stdinFd = fd;
    return 0;
}
int posix_spawn_file_actions_addopen(posix_spawn_file_actions_t* actions, int fd, const char* path, int, mode_t) {
    // Only /dev/null onto 0, 1 or 2 is supported; Spawn turns it into the NUL device.
    if (fd < 0 || fd > 2 || std::strcmp(path, "/dev/null") != 0) return EINVAL;
    actions->toNul[fd] = true;
    return 0;
}
int posix_spawnattr_init(posix_spawnattr_t* attr) {
    attr->flags = 0;
    return 0;
}
int posix_spawnattr_destroy(posix_spawnattr_t*) { return 0; }
int posix_spawnattr_setflags(posix_spawnattr_t* attr, short flags) {
    attr->flags = flags;
    return 0;
}
// The group id is ignored: POSIX_SPAWN_SETPGROUP alone makes Spawn start a new process group.
int posix_spawnattr_setpgroup(posix_spawnattr_t*, pid_t) { return 0; }

int posix_spawn(pid_t* pid, const char* path, const posix_spawn_file_actions_t* actions, const posix_spawnattr_t* attr,
                char* const argv[], char* const[]) {
    // The environment argument goes unused. CreateProcessA gets none, so the child inherits this
    // process's environment.
    return Spawn(pid, path, false, actions, attr, argv);
}
int posix_spawnp(pid_t* pid, const char* file, const posix_spawn_file_actions_t* actions, const posix_spawnattr_t* attr,
                 char* const argv[], char* const[]) {
    // Searches only when the name holds no slash or backslash, as posix_spawnp searches only bare
    // names.
    return Spawn(pid, file, std::strchr(file, '/') == nullptr && std::strchr(file, '\\') == nullptr, actions, attr,
                 argv);
}

// Only children from Spawn can be waited for; others give ECHILD. The status keeps the exit code
// in bits 8 to 15, where WEXITSTATUS reads it: exit code 3 gives 0x300.
pid_t waitpid(pid_t pid, int* status, int options) {
    HANDLE h = nullptr;
    {
        std::lock_guard<std::mutex> hold(gChildrenLock);
        auto it = gChildren.find(pid);
        if (it != gChildren.end()) h = it->second;
    }
    if (!h) {
        errno = ECHILD;
        return -1;
    }
    // With WNOHANG, a running child gives 0 at once. A finished one is closed and dropped from
    // gChildren, so a second waitpid for it gives ECHILD.
    if (WaitForSingleObject(h, options & WNOHANG ? 0 : INFINITE) != WAIT_OBJECT_0) return 0;
    DWORD code = 0;
    GetExitCodeProcess(h, &code);
    if (status) *status = static_cast<int>((code & 0xff) << 8);
    CloseHandle(h);
    std::lock_guard<std::mutex> hold(gChildrenLock);
    gChildren.erase(pid);
    return pid;
}

// ends[0] writes, never waiting for a full pipe; ends[1] reads, to be a started program's input.
int socketpair(int, int, int, int ends[2]) {
    HANDLE reading = nullptr, writing = nullptr;
    // An anonymous pipe, not a socket; domain, type and protocol are ignored.
    if (!CreatePipe(&reading, &writing, nullptr, 0)) {
        errno = EMFILE;
        return -1;
    }
    DWORD mode = PIPE_NOWAIT;
    // PIPE_NOWAIT on the write handle makes a write to a full pipe return at once instead of
    // blocking.
    SetNamedPipeHandleState(writing, &mode, nullptr, nullptr);
    // Neither end is inheritable; Spawn duplicates the reading end as an inheritable handle when
    // it becomes a child's input.
    ends[0] = _open_osfhandle(reinterpret_cast<intptr_t>(writing), _O_WRONLY | _O_BINARY);
    ends[1] = _open_osfhandle(reinterpret_cast<intptr_t>(reading), _O_RDONLY | _O_BINARY);
    return 0;
}

// send() on the writing end from socketpair, done as a plain _write; the flags are ignored.
ssize_t tb_send_stand_in(int fd, const void* buf, size_t size, int) {
    return _write(fd, buf, static_cast<unsigned>(size));
}

// Only a pipe's reading end is watched: looked at every 20 ms until the time is up.
int poll(struct pollfd* fds, nfds_t count, int timeoutMs) {
    // Exactly one descriptor, a pipe's reading end, is accepted; any other count gives EINVAL.
    if (count != 1) {
        errno = EINVAL;
        return -1;
    }
    HANDLE h = OsHandle(fds[0].fd);
    // A negative timeout means wait forever, and the deadline then goes unused.
    unsigned long long deadline = GetTickCount64() + static_cast<unsigned long long>(timeoutMs < 0 ? 0 : timeoutMs);
    for (;;) {
        DWORD available = 0;
        // A failed peek, as when the writing end has closed, is reported as POLLHUP.
        if (!PeekNamedPipe(h, nullptr, 0, nullptr, &available, nullptr)) {
            fds[0].revents = POLLHUP;
            return 1;
        }
        if (available > 0) {
            fds[0].revents = POLLIN;
            return 1;
        }
        unsigned long long now = GetTickCount64();
        if (timeoutMs >= 0 && now >= deadline) return 0;
        // Worked: a 50 ms timeout peeks, sleeps 20, peeks, sleeps 20, peeks, sleeps the last 10,
        // peeks once more and returns 0.
        Sleep(timeoutMs < 0 ? 20 : static_cast<DWORD>(deadline - now < 20 ? deadline - now : 20));
    }
}

// There are no resource limits: both calls fail with ENOSYS.
int setrlimit(int, const struct rlimit*) {
    errno = ENOSYS;
    return -1;
}
int getrlimit(int, struct rlimit*) {
    errno = ENOSYS;
    return -1;
}
