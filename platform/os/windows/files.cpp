// Reading the game's files, and replacing them without ever losing the previous content: Win32,
// with every path widened to UTF-16 at the call, so any folder name works on any Windows.
#define WIN32_LEAN_AND_MEAN
#include <windows.h>
// windows.h names ReplaceFileA so; ours is the game's own.
#undef ReplaceFile

#include <fcntl.h>
#include <io.h>

#include <algorithm>
#include <cstdio>
#include <string>

#include "platform/os/os.hpp"
#include "platform/os/windows/wide_text.hpp"

namespace {

// When this process started: a temporary file written before that is no save of ours.
const ULONGLONG gStarted = [] {
    FILETIME now;
    GetSystemTimeAsFileTime(&now);
    return (static_cast<ULONGLONG>(now.dwHighDateTime) << 32) | now.dwLowDateTime;
}();

std::string Reason(DWORD err) {
    switch (err) {
        case ERROR_FILE_NOT_FOUND:
        case ERROR_PATH_NOT_FOUND: return "No such file or directory";
        case ERROR_ACCESS_DENIED: return "Permission denied";
        case ERROR_SHARING_VIOLATION:
        case ERROR_LOCK_VIOLATION: return "in use by another program";
        case ERROR_DISK_FULL:
        case ERROR_HANDLE_DISK_FULL: return "No space left on device";
        case ERROR_WRITE_PROTECT: return "Read-only file system";
        default: break;
    }
    wchar_t* text = nullptr;
    FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
                   err, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
    std::string s = text ? Utf8(text) : "error " + std::to_string(err);
    if (text) LocalFree(text);
    while (!s.empty() && (s.back() == '\n' || s.back() == '\r' || s.back() == '.')) s.pop_back();
    return s;
}

// Opens `path` as OpenRegular does, as a handle: shared for reading, writing and deleting (so the
// game's own safe replace, or another game's, can rename over it while it is open), a link or
// junction opened as itself and refused, anything but a file on a disk (a device such as CON or
// NUL, a pipe, a folder) refused. O_TRUNC empties it only once it is known to be a regular file.
HANDLE OpenRegularHandle(const std::string& path, int flags, std::string* why) {
    DWORD access = 0;
    switch (flags & (O_RDONLY | O_WRONLY | O_RDWR)) {
        case O_WRONLY: access = GENERIC_WRITE; break;
        case O_RDWR: access = GENERIC_READ | GENERIC_WRITE; break;
        default: access = GENERIC_READ; break;
    }
    const DWORD disposition = (flags & O_CREAT) ? ((flags & O_EXCL) ? CREATE_NEW : OPEN_ALWAYS) : OPEN_EXISTING;
    HANDLE h = CreateFileW(Wide(path).c_str(), access, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                           disposition, FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    if (h == INVALID_HANDLE_VALUE) {
        if (why) *why = Reason(GetLastError());
        return INVALID_HANDLE_VALUE;
    }
    BY_HANDLE_FILE_INFORMATION info{};
    const bool onDisk = GetFileType(h) == FILE_TYPE_DISK && GetFileInformationByHandle(h, &info);
    const bool link = onDisk && (info.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT);
    if (!onDisk || link || (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) {
        CloseHandle(h);
        if (why) *why = link ? "a link, which the game does not follow" : "not a regular file";
        return INVALID_HANDLE_VALUE;
    }
    if ((flags & O_TRUNC) && !SetEndOfFile(h)) {
        if (why) *why = Reason(GetLastError());
        CloseHandle(h);
        return INVALID_HANDLE_VALUE;
    }
    if (flags & O_APPEND) SetFilePointer(h, 0, nullptr, FILE_END);
    return h;
}

bool WriteAll(HANDLE h, const std::string& bytes, std::string& why) {
    size_t done = 0;
    while (done < bytes.size()) {
        const DWORD chunk = static_cast<DWORD>(std::min<size_t>(bytes.size() - done, 1u << 30));
        DWORD n = 0;
        if (!WriteFile(h, bytes.data() + done, chunk, &n, nullptr) || n == 0) {
            why = Reason(n == 0 && GetLastError() == ERROR_SUCCESS ? ERROR_DISK_FULL : GetLastError());
            return false;
        }
        done += n;
    }
    return true;
}

// The fallback where the folder takes no new file: the file itself is overwritten, never emptied
// first; only what lies beyond the new end is cut afterwards. A file with other names (a hard link)
// is refused: the write would land in another of the player's files.
bool RewriteInPlace(const std::string& path, const std::string& bytes, std::string& why) {
    HANDLE h = OpenRegularHandle(path, O_WRONLY, &why);
    if (h == INVALID_HANDLE_VALUE) return false;
    BY_HANDLE_FILE_INFORMATION info{};
    bool ok = GetFileInformationByHandle(h, &info) && info.nNumberOfLinks == 1;
    if (!ok) why = "it has other names (a hard link), which the game does not write through";
    ok = ok && WriteAll(h, bytes, why) && SetEndOfFile(h);
    if (ok && !FlushFileBuffers(h)) ok = false;
    if (!ok && why.empty()) why = Reason(GetLastError());
    return CloseHandle(h) && ok;
}

void SplitPath(const std::string& path, std::string& dir, std::string& name) {
    const size_t slash = path.find_last_of("/\\");
    dir = slash == std::string::npos ? "." : path.substr(0, slash == 0 ? 1 : slash);
    name = slash == std::string::npos ? path : path.substr(slash + 1);
}

// Six letters or digits for a temporary file's name, new ones at each call.
std::string SixLetters() {
    static ULONGLONG state = GetTickCount64() ^ (static_cast<ULONGLONG>(GetCurrentProcessId()) << 32) ^ gStarted;
    static const char kLetters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    std::string s(6, 'a');
    for (char& c : s) {
        state = state * 6364136223846793005ULL + 1442695040888963407ULL;
        c = kLetters[(state >> 33) % 62];
    }
    return s;
}

// A new file of that pattern's name (never one someone put there: CREATE_NEW), its name in `made`.
HANDLE MakeTemporary(const std::string& prefix, std::string& made, DWORD& err) {
    for (int tries = 0; tries < 100; ++tries) {
        made = prefix + SixLetters();
        HANDLE h = CreateFileW(Wide(made).c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_DELETE, nullptr,
                               CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (h != INVALID_HANDLE_VALUE) return h;
        err = GetLastError();
        if (err != ERROR_FILE_EXISTS && err != ERROR_ALREADY_EXISTS) break;
    }
    return INVALID_HANDLE_VALUE;
}

bool IsTemporaryOf(const std::string& entry, const std::string& name) {
    if (entry.size() != name.size() + 8 || entry[0] != '.' || entry.compare(1, name.size(), name) != 0 ||
        entry[name.size() + 1] != '-')
        return false;
    for (size_t i = name.size() + 2; i < entry.size(); ++i) {
        const char c = entry[i];
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'))) return false;
    }
    return true;
}

}  // namespace

int OpenRegular(const std::string& path, int flags, mode_t, std::string* why) {
    HANDLE h = OpenRegularHandle(path, flags, why);
    if (h == INVALID_HANDLE_VALUE) return -1;
    const int fd = _open_osfhandle(reinterpret_cast<intptr_t>(h), (flags & (O_WRONLY | O_RDWR | O_APPEND)) | _O_BINARY);
    if (fd < 0) {
        CloseHandle(h);
        if (why) *why = "no descriptor left";
    }
    return fd;
}

void MakePrivateFolders(const std::string& path) {
    // Under the player's profile a new folder inherits its access rules, which are the player's.
    for (size_t i = 1; i <= path.size(); ++i)
        if (i == path.size() || path[i] == '/' || path[i] == '\\') {
            const std::string part = path.substr(0, i);
            if (!part.empty() && part.back() != ':') CreateDirectoryW(Wide(part).c_str(), nullptr);
        }
}

bool ReadOrCreateFile(const std::string& path, std::string& bytes, size_t max, std::string* why) {
    bytes.clear();
    HANDLE h = OpenRegularHandle(path, O_RDONLY | O_CREAT, why);
    if (h == INVALID_HANDLE_VALUE) return false;
    bytes.resize(max);
    size_t got = 0;
    while (got < max) {
        DWORD n = 0;
        if (!ReadFile(h, bytes.data() + got, static_cast<DWORD>(std::min<size_t>(max - got, 1u << 30)), &n, nullptr)) {
            if (why) *why = Reason(GetLastError());
            CloseHandle(h);
            bytes.clear();
            return false;
        }
        if (n == 0) break;
        got += n;
    }
    CloseHandle(h);
    bytes.resize(got);
    return true;
}

bool ReplaceFile(const std::string& path, const std::string& bytes, std::string* why) {
    std::string dir, name, temp, reason;
    SplitPath(path, dir, name);
    DWORD err = 0;
    HANDLE h = MakeTemporary(dir + "/." + name + "-", temp, err);
    if (h == INVALID_HANDLE_VALUE) {
        const std::string folder = Reason(err);
        if (RewriteInPlace(path, bytes, reason)) return true;
        if (why) *why = reason == Reason(ERROR_FILE_NOT_FOUND) ? folder : reason;
        return false;
    }
    bool written = WriteAll(h, bytes, reason);
    if (written && !FlushFileBuffers(h)) {
        written = false;
        reason = Reason(GetLastError());
    }
    if (!CloseHandle(h) && written) {
        written = false;
        reason = Reason(GetLastError());
    }
    // ReplaceFileW keeps the old file's attributes and access rules on the new content; where
    // there is no old file yet, or it refuses (a file system without that support), the rename
    // replaces, written through to the disk before it returns.
    const std::wstring from = Wide(temp), to = Wide(path);
    if (written &&
        !ReplaceFileW(to.c_str(), from.c_str(), nullptr, REPLACEFILE_IGNORE_MERGE_ERRORS, nullptr, nullptr) &&
        !MoveFileExW(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        written = false;
        reason = Reason(GetLastError());
    }
    if (!written) {
        DeleteFileW(from.c_str());
        if (why) *why = reason;
        return false;
    }
    return true;
}

void RemoveStaleTemporaries(const std::string& path) {
    std::string dir, name;
    SplitPath(path, dir, name);
    if (name.empty()) return;
    WIN32_FIND_DATAW found;
    HANDLE search = FindFirstFileW(Wide(dir + "/." + name + "-*").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) return;
    do {
        const std::string entry = Utf8(found.cFileName);
        const ULONGLONG written =
            (static_cast<ULONGLONG>(found.ftLastWriteTime.dwHighDateTime) << 32) | found.ftLastWriteTime.dwLowDateTime;
        // A regular file, no folder or link, and one written before this process started.
        if (IsTemporaryOf(entry, name) &&
            !(found.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT)) &&
            written + 10000000ULL <= gStarted)
            DeleteFileW(Wide(dir + "/" + entry).c_str());
    } while (FindNextFileW(search, &found));
    FindClose(search);
}

bool WriteWholeFile(const std::string& path, const std::string& bytes) {
    std::string why;
    HANDLE h = OpenRegularHandle(path, O_WRONLY | O_CREAT | O_TRUNC, &why);
    if (h == INVALID_HANDLE_VALUE) return false;
    const bool written = WriteAll(h, bytes, why);
    return CloseHandle(h) && written;
}

bool FileWritable(const std::string& path) {
    HANDLE h = OpenRegularHandle(path, O_WRONLY, nullptr);
    if (h == INVALID_HANDLE_VALUE) return false;
    CloseHandle(h);
    return true;
}

bool RegularFileExists(const std::string& path) {
    const DWORD a = GetFileAttributesW(Wide(path).c_str());
    return a != INVALID_FILE_ATTRIBUTES && !(a & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_DEVICE));
}

bool FolderTakesFiles(const std::string& dir) {
    std::string probe;
    DWORD err = 0;
    HANDLE h = MakeTemporary(dir + "/.tidebreaker-probe-", probe, err);
    if (h == INVALID_HANDLE_VALUE) return false;
    CloseHandle(h);
    DeleteFileW(Wide(probe).c_str());
    return true;
}

int SilenceStderr() {
    std::fflush(stderr);
    const int saved = _dup(2);
    const int nul = _open("NUL", _O_WRONLY | _O_NOINHERIT);
    if (saved >= 0 && nul >= 0) _dup2(nul, 2);
    if (nul >= 0) _close(nul);
    return saved;
}

void RestoreStderr(int saved) {
    if (saved < 0) return;
    std::fflush(stderr);
    _dup2(saved, 2);
    _close(saved);
}
