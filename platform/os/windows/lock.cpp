// The locks on Windows, which the system lets go of when the process ends, however it ends: the
// single-instance lock, LockFileEx on instance.lock in the first of the player's own folders that can
// hold it; the companion's, a mutex named after its folder in the player's session.
#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include <fcntl.h>
#include <io.h>

#include <algorithm>
#include <cstdint>
#include <string>

#include "platform/os/os.hpp"
#include "platform/os/windows/wide_text.hpp"

InstanceLock TakeInstanceLock(std::string* why) {
    static int held = -1;  // asked again by the same process: it already holds the lock
    if (held >= 0) return InstanceLock::Taken;
    std::string tried;
    std::string seen[3];
    std::string (*const folders[3])() = {UserRuntimeFolder, UserCacheFolder, [] { return UserDataFolder(); }};
    for (size_t i = 0; i < 3; ++i) {
        // Each folder is asked only when the one before cannot hold the lock.
        const std::string dir = seen[i] = folders[i]();
        if (dir.empty() || std::find(seen, seen + i, dir) != seen + i) continue;
        std::string reason;
        const int fd = OpenRegular(dir + "/instance.lock", O_RDWR | O_CREAT, 0600, &reason);
        if (fd >= 0) {
            OVERLAPPED whole{};
            if (LockFileEx(reinterpret_cast<HANDLE>(_get_osfhandle(fd)),
                           LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, MAXDWORD, MAXDWORD, &whole)) {
                held = fd;  // the descriptor stays open: the lock lives as long as the process
                return InstanceLock::Taken;
            }
            const DWORD err = GetLastError();
            _close(fd);
            if (err == ERROR_LOCK_VIOLATION || err == ERROR_IO_PENDING) return InstanceLock::HeldElsewhere;
            reason = "cannot lock it (error " + std::to_string(err) + ")";
        }
        tried += (tried.empty() ? "" : "; ") + dir + "/instance.lock: " + reason;
    }
    if (why) *why = tried.empty() ? "no folder of the player's own to hold it" : tried;
    return InstanceLock::Unavailable;
}

namespace os {

bool TakeFolderLock(const std::string& dir) {
    // The folder's full path, in one case, names it however it was spelled.
    const std::wstring given = Wide(dir);
    wchar_t full[32768];
    const DWORD n = GetFullPathNameW(given.c_str(), 32768, full, nullptr);
    std::wstring path = n > 0 && n < 32768 ? std::wstring(full, n) : given;
    for (wchar_t& c : path)
        if (c == L'/') c = L'\\';
    while (path.size() > 3 && path.back() == L'\\') path.pop_back();
    CharUpperBuffW(path.data(), static_cast<DWORD>(path.size()));
    uint64_t hash = 14695981039346656037ULL;  // FNV-1a
    for (wchar_t c : path) hash = (hash ^ static_cast<uint16_t>(c)) * 1099511628211ULL;
    const std::wstring name = L"Local\\tidebreaker-mp-" + std::to_wstring(hash);
    // The handle stays open: the lock lives as long as the process.
    HANDLE mutex = CreateMutexW(nullptr, FALSE, name.c_str());
    if (mutex && GetLastError() == ERROR_ALREADY_EXISTS) {
        CloseHandle(mutex);
        return false;
    }
    return true;
}

}  // namespace os
