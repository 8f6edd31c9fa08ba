// The player's folders on Unix: the XDG base directories, else the usual ones under the home.
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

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
