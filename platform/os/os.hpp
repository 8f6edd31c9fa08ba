// What differs by operating system, behind one set of names: platform/os/unix/ and
// platform/os/windows/ implement it under the same file names, and the build compiles one of the
// two. Paths and texts are UTF-8 on this side on every system.
#pragma once

#include <filesystem>
#include <string>

// A program's own main, which its system's entry point (main.cpp) calls with the command line in
// UTF-8, once the standard streams reach whoever started the program.
int ProgramMain(int argc, char** argv);

namespace os {

// The player's home folder ($HOME, else the account's; %USERPROFILE% on Windows); empty when
// there is none that is absolute.
std::string HomeFolder();

// The folders under which the game keeps the player's files, each in a "tidebreaker" folder of its
// own; empty where the system names none. Windows: settings under %APPDATA% (they roam with the
// player), the rest under %LOCALAPPDATA%, which also serves for the runtime folder it lacks.
std::string ConfigBase();   // $XDG_CONFIG_HOME, else ~/.config
std::string DataBase();     // $XDG_DATA_HOME, else ~/.local/share
std::string CacheBase();    // $XDG_CACHE_HOME, else ~/.cache
std::string RuntimeBase();  // $XDG_RUNTIME_DIR; none on Windows

// Whether `dir` is a real folder (no link) that nobody but the player can write into, where no
// one else can plant links or locks under the game's names: owned by the player, writable by no
// one else on Unix; on Windows, where the player's profile is private by its access rules, a real
// folder that is no junction.
bool FolderIsPlayersAlone(const std::string& dir);

// A UTF-8 path as the standard library's path, and back. Said so explicitly: on Windows the library
// reads a plain narrow string in a code page of its own, which turns "山田" into other letters.
inline std::filesystem::path Utf8Path(const std::string& utf8) {
    return std::filesystem::path(std::u8string(utf8.begin(), utf8.end()));
}
inline std::string Utf8Of(const std::filesystem::path& path) {
    const std::u8string u = path.u8string();
    return std::string(u.begin(), u.end());
}

}  // namespace os
