// The program's own folder and the player's folders on Windows: %APPDATA% and %LOCALAPPDATA%, read as UTF-16 and given
// in UTF-8 with forward slashes, as the game's paths are everywhere (Windows takes either).
#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include <cctype>
#include <cstdlib>
#include <string>

#include "platform/os/os.hpp"
#include "platform/os/windows/wide_text.hpp"

namespace {

// The folder the environment variable names when it is absolute (a drive's "X:\" or a share's
// "\\server\"), else empty.
std::string AbsoluteFromEnv(const wchar_t* name) {
    const wchar_t* v = _wgetenv(name);
    if (!v) return "";
    std::string path = Utf8(v);
    for (char& c : path)
        if (c == '\\') c = '/';
    const bool drive =
        path.size() >= 3 && std::isalpha(static_cast<unsigned char>(path[0])) && path[1] == ':' && path[2] == '/';
    const bool share = path.size() >= 3 && path[0] == '/' && path[1] == '/' && path[2] != '/';
    if (!drive && !share) return "";
    while (path.size() > 3 && path.back() == '/') path.pop_back();
    return path;
}

}  // namespace

namespace os {

std::string HomeFolder() { return AbsoluteFromEnv(L"USERPROFILE"); }

std::string ConfigBase() { return AbsoluteFromEnv(L"APPDATA"); }
std::string DataBase() { return AbsoluteFromEnv(L"LOCALAPPDATA"); }
std::string CacheBase() { return AbsoluteFromEnv(L"LOCALAPPDATA"); }
std::string RuntimeBase() { return ""; }

bool FolderIsPlayersAlone(const std::string& dir) {
    const DWORD a = GetFileAttributesW(Wide(dir).c_str());
    return a != INVALID_FILE_ATTRIBUTES && (a & FILE_ATTRIBUTE_DIRECTORY) && !(a & FILE_ATTRIBUTE_REPARSE_POINT);
}

}  // namespace os

std::string ProgramFolder() {
    // The module's path may be longer than MAX_PATH: the buffer grows until it holds it.
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        const DWORD n = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
        if (n == 0) return "";
        if (n < path.size()) {
            path.resize(n);
            break;
        }
        if (path.size() >= 32768) return "";
        path.resize(path.size() * 2);
    }
    std::string utf8 = Utf8(path.c_str());
    for (char& c : utf8)
        if (c == '\\') c = '/';
    const size_t slash = utf8.rfind('/');
    return slash == std::string::npos ? "" : utf8.substr(0, slash);
}

std::string ExecutableDir() {
    std::string dir = ProgramFolder();
    return dir.empty() ? "." : dir;
}

namespace {

// BASE/tidebreaker, made when `make`, where BASE is the system's folder for such files.
std::string OwnFolder(const std::string& base, bool make) {
    if (base.empty()) return "";
    std::string dir = base + "/tidebreaker";
    if (make) MakePrivateFolders(dir);
    return dir;
}

}  // namespace

std::string UserDataFolder(bool make) { return OwnFolder(os::DataBase(), make); }

std::string UserConfigFolder(bool make) { return OwnFolder(os::ConfigBase(), make); }

std::string UserCacheFolder() {
    std::string dir = OwnFolder(os::CacheBase(), true);
    return !dir.empty() && os::FolderIsPlayersAlone(dir) ? dir : "";
}

// Windows has no runtime folder: the cache's place, private to the player, serves.
std::string UserRuntimeFolder() { return UserCacheFolder(); }
