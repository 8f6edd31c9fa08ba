// The locks on Unix: the single-instance lock, flock on instance.lock in the first of the player's
// own folders that can hold it; the companion's, flock on its folder.
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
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
        int fd = OpenRegular(dir + "/instance.lock", O_RDWR | O_CREAT, 0600, &reason);
        if (fd >= 0) {
            if (flock(fd, LOCK_EX | LOCK_NB) == 0) {
                held = fd;  // the descriptor stays open: the lock lives as long as the process
                return InstanceLock::Taken;
            }
            int err = errno;
            close(fd);
            if (err == EWOULDBLOCK) return InstanceLock::HeldElsewhere;
            reason = std::strerror(err);
        }
        tried += (tried.empty() ? "" : "; ") + dir + "/instance.lock: " + reason;
    }
    if (why) *why = tried.empty() ? "no folder of the player's own to hold it" : tried;
    return InstanceLock::Unavailable;
}

namespace os {

bool TakeFolderLock(const std::string& dir) {
    const int fd = open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return true;
    if (flock(fd, LOCK_EX | LOCK_NB) == 0) return true;  // the descriptor stays open with the lock
    const int err = errno;
    close(fd);
    return err != EWOULDBLOCK;
}

}  // namespace os
