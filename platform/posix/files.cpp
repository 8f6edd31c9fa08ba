// Reading the game's files, and replacing them without ever losing the previous content.
#include "platform/posix/files.hpp"

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

// Opens without blocking (a FIFO named data.dat must not freeze the game) and keeps regular files only.
int OpenRegular(const std::string& path, int flags, mode_t mode = 0) {
    int fd = open(path.c_str(), flags | O_CLOEXEC | O_NONBLOCK, mode);
    if (fd < 0) return -1;
    struct stat st;
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        close(fd);
        return -1;
    }
    return fd;
}

bool WriteAll(int fd, const std::string& bytes) {
    size_t done = 0;
    while (done < bytes.size()) {
        ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += static_cast<size_t>(n);
    }
    return true;
}

void RewriteInPlace(const std::string& path, const std::string& bytes) {
    int fd = OpenRegular(path, O_WRONLY);
    if (fd < 0) return;
    // Overwritten, never emptied first; only what lies beyond the new end is cut afterwards.
    if (WriteAll(fd, bytes) && ftruncate(fd, static_cast<off_t>(bytes.size())) == 0) fsync(fd);
    close(fd);
}

}  // namespace

// Private to the user, as the XDG convention asks.
void MakePrivateFolders(const std::string& path) {
    for (size_t i = 1; i <= path.size(); ++i)
        if (i == path.size() || path[i] == '/') mkdir(path.substr(0, i).c_str(), 0700);
}

std::string ProgramFolder() {
    char buf[PATH_MAX];
    ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
    if (n <= 0) return "";
    std::string path(buf, static_cast<size_t>(n));
    size_t slash = path.rfind('/');
    return slash == std::string::npos ? "" : path.substr(0, slash);
}

std::string ExecutableDir() {
    std::string dir = ProgramFolder();
    return dir.empty() ? "." : dir;
}

bool ReadOrCreateFile(const std::string& path, std::string& bytes, size_t max) {
    bytes.clear();
    int fd = OpenRegular(path, O_RDONLY | O_CREAT, 0644);
    if (fd < 0) return false;
    bytes.resize(max);
    size_t got = 0;
    while (got < max) {
        ssize_t n = read(fd, bytes.data() + got, max - got);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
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

void ReplaceFile(const std::string& path, const std::string& bytes) {
    size_t slash = path.rfind('/');
    std::string dir = slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
    std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    std::string temp = dir + "/." + name + "-XXXXXX";
    int fd = mkostemp(temp.data(), O_CLOEXEC);
    if (fd < 0) {
        RewriteInPlace(path, bytes);
        return;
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
    written = close(fd) == 0 && written;
    if (!written || rename(temp.c_str(), path.c_str()) != 0) {
        unlink(temp.c_str());
        return;
    }
    // The rename reaches the disk with the folder's entry.
    int dfd = open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dfd >= 0) {
        fsync(dfd);
        close(dfd);
    }
}

bool WriteWholeFile(const std::string& path, const std::string& bytes) {
    int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0) return false;
    bool written = WriteAll(fd, bytes);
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

namespace {

// An absolute folder named by the environment variable, else empty: a relative value is to be ignored.
std::string AbsoluteFromEnv(const char* name) {
    const char* v = std::getenv(name);
    return v && v[0] == '/' ? v : "";
}

// $HOME, else the home of the user's account; empty when neither is absolute.
std::string HomeFolder() {
    std::string home = AbsoluteFromEnv("HOME");
    if (home.empty())
        if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_dir && pw->pw_dir[0] == '/') home = pw->pw_dir;
    return home;
}

// BASE/tidebreaker made (missing folders private), where BASE is $VARIABLE or else HOME/FALLBACK.
std::string OwnFolder(const char* variable, const char* fallback, bool make = true) {
    std::string base = AbsoluteFromEnv(variable);
    if (base.empty()) {
        std::string home = HomeFolder();
        if (home.empty()) return "";
        base = home + fallback;
    }
    std::string dir = base + "/tidebreaker";
    if (make) MakePrivateFolders(dir);
    return dir;
}

}  // namespace

std::string UserDataFolder(bool make) { return OwnFolder("XDG_DATA_HOME", "/.local/share", make); }

std::string UserConfigFolder(bool make) { return OwnFolder("XDG_CONFIG_HOME", "/.config", make); }

std::string UserRuntimeFolder() {
    // The runtime folder is the user's own, private and gone at logout: the place for locks and the
    // keyword file. Without one, the cache folder is private to the user too.
    if (!AbsoluteFromEnv("XDG_RUNTIME_DIR").empty()) return OwnFolder("XDG_RUNTIME_DIR", "");
    return OwnFolder("XDG_CACHE_HOME", "/.cache");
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
