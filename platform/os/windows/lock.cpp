// The single-instance lock on Windows: LockFileEx on instance.lock in the first of the player's own
// folders that can hold it; the system lets go of it when the process ends, however it ends.
#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include <fcntl.h>
#include <io.h>

#include <algorithm>
#include <string>

#include "platform/os/os.hpp"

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
