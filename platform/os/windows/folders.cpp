// The player's folders on Windows: %APPDATA% and %LOCALAPPDATA%, read as UTF-16 and given in UTF-8
// with forward slashes, as the game's paths are everywhere (Windows takes either).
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
