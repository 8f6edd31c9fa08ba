// The program's own folder and the player's folders on Unix: the XDG base directories, else the
// usual ones under the home.
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/os/os.hpp"

namespace {

// An absolute folder named by the environment variable, else empty: a relative value is to be ignored.
std::string AbsoluteFromEnv(const char* name) {
    const char* v = std::getenv(name);
    return v && v[0] == '/' ? v : "";
}

// $VARIABLE, else HOME/FALLBACK.
std::string Base(const char* variable, const char* fallback) {
    std::string base = AbsoluteFromEnv(variable);
    if (!base.empty()) return base;
    const std::string home = os::HomeFolder();
    return home.empty() ? "" : home + fallback;
}

}  // namespace

namespace os {

std::string HomeFolder() {
    std::string home = AbsoluteFromEnv("HOME");
    if (home.empty())
        if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_dir && pw->pw_dir[0] == '/') home = pw->pw_dir;
    return home;
}

std::string ConfigBase() { return Base("XDG_CONFIG_HOME", "/.config"); }
std::string DataBase() { return Base("XDG_DATA_HOME", "/.local/share"); }
std::string CacheBase() { return Base("XDG_CACHE_HOME", "/.cache"); }
std::string RuntimeBase() { return AbsoluteFromEnv("XDG_RUNTIME_DIR"); }

bool FolderIsPlayersAlone(const std::string& dir) {
    // A real folder, the player's own, that nobody else can write to: what sound servers ask of the
    // runtime folder too, so no other user can plant files the game then writes through.
    struct stat st;
    return lstat(dir.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == geteuid() &&
           (st.st_mode & (S_IWGRP | S_IWOTH)) == 0;
}

}  // namespace os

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

namespace {

// BASE/tidebreaker made (missing folders private), where BASE is the system's folder for such files.
std::string OwnFolder(std::string (*base)(), bool make = true) {
    const std::string b = base();
    if (b.empty()) return "";
    std::string dir = b + "/tidebreaker";
    if (make) MakePrivateFolders(dir);
    return dir;
}

}  // namespace

std::string UserDataFolder(bool make) { return OwnFolder(os::DataBase, make); }

std::string UserConfigFolder(bool make) { return OwnFolder(os::ConfigBase, make); }

std::string UserCacheFolder() {
    std::string dir = OwnFolder(os::CacheBase);
    return !dir.empty() && os::FolderIsPlayersAlone(dir) ? dir : "";
}

std::string UserRuntimeFolder() {
    // The runtime folder is the user's own, private and gone at logout: the place for locks and the
    // keyword file. Without one, the cache folder is private to the user too.
    const std::string base = os::RuntimeBase();
    if (base.empty()) return UserCacheFolder();
    const std::string dir = base + "/tidebreaker";
    MakePrivateFolders(base);
    if (os::FolderIsPlayersAlone(base)) {
        mkdir(dir.c_str(), 0700);
        if (os::FolderIsPlayersAlone(dir)) return dir;
    }
    const std::string cache = UserCacheFolder();
    static bool told = false;
    if (!told) {
        told = true;
        const std::string bad = os::FolderIsPlayersAlone(base) ? dir : base;
        std::fprintf(
            stderr, "tidebreaker: %s is not a folder of yours alone; %s\n", bad.c_str(),
            cache.empty() ? "and no cache folder of yours serves instead" : ("using " + cache + " instead").c_str());
    }
    return cache;
}
