// Reading the game's files, and replacing them without ever losing the previous content: POSIX.
#include "platform/os/os.hpp"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>

namespace {

// When this process started, to the second: a temporary file older than that is no save of ours.
const std::time_t gStarted = std::time(nullptr);

std::string Reason(int err) {
    if (err == ELOOP) return "a link, which the game does not follow";
    return std::strerror(err);
}

bool WriteAll(int fd, const std::string& bytes) {
    size_t done = 0;
    while (done < bytes.size()) {
        ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            if (n == 0) errno = ENOSPC;
            return false;
        }
        done += static_cast<size_t>(n);
    }
    return true;
}

// The fallback where the folder takes no new file: the file itself is overwritten, never emptied
// first; only what lies beyond the new end is cut afterwards. A link, even a hard one, is refused:
// the write would land in another of the player's files.
bool RewriteInPlace(const std::string& path, const std::string& bytes, std::string& why) {
    int fd = OpenRegular(path, O_WRONLY, 0, &why);
    if (fd < 0) return false;
    struct stat st;
    bool ok = fstat(fd, &st) == 0 && st.st_nlink == 1;
    if (!ok) why = "it has other names (a hard link), which the game does not write through";
    ok = ok && WriteAll(fd, bytes) && ftruncate(fd, static_cast<off_t>(bytes.size())) == 0 && fsync(fd) == 0;
    if (!ok && why.empty()) why = std::strerror(errno);
    ok = close(fd) == 0 && ok;
    return ok;
}

// ".NAME-" and six of mkstemp's letters.
bool IsTemporaryOf(const std::string& entry, const std::string& name) {
    if (entry.size() != name.size() + 8 || entry[0] != '.' || entry.compare(1, name.size(), name) != 0 ||
        entry[name.size() + 1] != '-')
        return false;
    for (size_t i = name.size() + 2; i < entry.size(); ++i)
        if (!std::isalnum(static_cast<unsigned char>(entry[i]))) return false;
    return true;
}

void SplitPath(const std::string& path, std::string& dir, std::string& name) {
    size_t slash = path.rfind('/');
    dir = slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
    name = slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

int OpenRegular(const std::string& path, int flags, mode_t mode, std::string* why) {
    int fd = open(path.c_str(), flags | O_CLOEXEC | O_NONBLOCK | O_NOFOLLOW, mode);
    if (fd < 0) {
        // A FIFO opened for writing without a reader refuses with ENXIO: it is no file of ours either.
        if (why) *why = errno == ENXIO ? "not a regular file" : Reason(errno);
        return -1;
    }
    struct stat st;
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        close(fd);
        if (why) *why = "not a regular file";
        errno = EINVAL;
        return -1;
    }
    return fd;
}

// Private to the user, as the XDG convention asks.
void MakePrivateFolders(const std::string& path) {
    for (size_t i = 1; i <= path.size(); ++i)
        if (i == path.size() || path[i] == '/') mkdir(path.substr(0, i).c_str(), 0700);
}

bool ReadOrCreateFile(const std::string& path, std::string& bytes, size_t max, std::string* why) {
    bytes.clear();
    std::string reason;
    int fd = OpenRegular(path, O_RDONLY | O_CREAT, 0644, &reason);
    if (fd < 0) {
        if (why) *why = reason;
        return false;
    }
    bytes.resize(max);
    size_t got = 0;
    while (got < max) {
        ssize_t n = read(fd, bytes.data() + got, max - got);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            if (why) *why = std::strerror(errno);
            close(fd);
            bytes.clear();
            return false;
        }
        if (n == 0) break;
        got += static_cast<size_t>(n);
    }
    close(fd);
    bytes.resize(got);
    return true;
}

bool ReplaceFile(const std::string& path, const std::string& bytes, std::string* why) {
    std::string dir, name, reason;
    SplitPath(path, dir, name);
    std::string temp = dir + "/." + name + "-XXXXXX";
    // mkostemp makes a new file or nothing (O_EXCL): it never opens what someone put in its place.
    int fd = mkostemp(temp.data(), O_CLOEXEC);
    if (fd < 0) {
        std::string folder = std::strerror(errno);
        if (RewriteInPlace(path, bytes, reason)) return true;
        if (why) *why = reason == std::strerror(ENOENT) ? folder : reason;
        return false;
    }
    // The new file keeps the old one's permissions; a first file gets the usual ones.
    struct stat old;
    mode_t mode;
    if (stat(path.c_str(), &old) == 0 && S_ISREG(old.st_mode)) {
        mode = old.st_mode & 07777;
    } else {
        mode_t mask = umask(0);
        umask(mask);
        mode = 0666 & ~mask;
    }
    fchmod(fd, mode);
    bool written = WriteAll(fd, bytes) && fsync(fd) == 0;
    if (!written) reason = std::strerror(errno);
    if (close(fd) != 0 && written) {
        written = false;
        reason = std::strerror(errno);
    }
    if (written && rename(temp.c_str(), path.c_str()) != 0) {
        written = false;
        reason = std::strerror(errno);
    }
    if (!written) {
        unlink(temp.c_str());
        if (why) *why = reason;
        return false;
    }
    // The rename reaches the disk with the folder's entry.
    int dfd = open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dfd >= 0) {
        fsync(dfd);
        close(dfd);
    }
    return true;
}

void RemoveStaleTemporaries(const std::string& path) {
    std::string dir, name;
    SplitPath(path, dir, name);
    if (name.empty()) return;
    DIR* d = opendir(dir.c_str());
    if (!d) return;
    const int dfd = dirfd(d);
    while (const dirent* e = readdir(d)) {
        if (!IsTemporaryOf(e->d_name, name)) continue;
        struct stat st;
        if (fstatat(dfd, e->d_name, &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(st.st_mode) && st.st_uid == geteuid() &&
            st.st_mtime < gStarted)
            unlinkat(dfd, e->d_name, 0);
    }
    closedir(d);
}

bool WriteWholeFile(const std::string& path, const std::string& bytes) {
    // Emptied only once it is known to be a regular file.
    int fd = OpenRegular(path, O_WRONLY | O_CREAT, 0666);
    if (fd < 0) return false;
    bool written = ftruncate(fd, 0) == 0 && WriteAll(fd, bytes);
    return close(fd) == 0 && written;
}

bool FileWritable(const std::string& path) {
    int fd = OpenRegular(path, O_WRONLY);
    if (fd < 0) return false;
    close(fd);
    return true;
}

bool RegularFileExists(const std::string& path) {
    struct stat st;
    return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool FolderTakesFiles(const std::string& dir) {
    std::string probe = dir + "/.tidebreaker-probe-XXXXXX";
    int fd = mkostemp(probe.data(), O_CLOEXEC);
    if (fd < 0) return false;
    close(fd);
    unlink(probe.c_str());
    return true;
}

int SilenceStderr() {
    std::fflush(stderr);
    int saved = dup(2);
    int devNull = open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (saved >= 0 && devNull >= 0) dup2(devNull, 2);
    if (devNull >= 0) close(devNull);
    return saved;
}

void RestoreStderr(int saved) {
    if (saved < 0) return;
    dup2(saved, 2);
    close(saved);
}
