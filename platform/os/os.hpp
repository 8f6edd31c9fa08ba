// What differs by operating system, behind one set of names: platform/os/unix/ and
// platform/os/windows/ implement it under the same file names, and the build compiles one of the
// two. Paths and texts are UTF-8 on this side on every system.
#pragma once

#include <sys/types.h>

#include <cstddef>
#include <filesystem>
#include <string>
#include <vector>

// A program's own main, which its system's entry point (main.cpp) calls with the command line in
// UTF-8, once the standard streams reach whoever started the program.
int ProgramMain(int argc, char** argv);

// The game's files, the program folder and the player's folders (files.cpp, folders.cpp, lock.cpp):
// the names the platform and the companion have always used, so they stay outside the namespace.
// Paths are UTF-8 with forward slashes; descriptors are the C library's, opened binary.
// Folder of the running executable (never the current directory); empty when it cannot be told.
std::string ProgramFolder();
// The same, or "." when it cannot be told.
std::string ExecutableDir();

// Opens `path` without blocking and never through a link (O_NONBLOCK | O_NOFOLLOW, closed on exec),
// and keeps it only when it is a regular file: a FIFO, a device, a folder or a link planted under
// one of the game's names can neither freeze the game nor send a write elsewhere. -1 when refused,
// with the reason in `why` when given.
int OpenRegular(const std::string& path, int flags, mode_t mode = 0, std::string* why = nullptr);

// Reads at most `max` bytes of the regular file at `path` into `bytes`, creating the file empty
// when it is missing. Never blocks on a FIFO and never reads anything but a regular file. False
// when it cannot be opened or read (then `bytes` is empty), with the reason in `why` when given.
bool ReadOrCreateFile(const std::string& path, std::string& bytes, size_t max, std::string* why = nullptr);

// Puts `bytes` in place of the file at `path`. The new content goes to a temporary file in the
// same folder, is flushed to disk and then renamed over the old one, so a failure at any step
// leaves the previous file as it was. Where the folder takes no new files but the file itself can
// be written, it is rewritten in place, unless it is a link. False, with the reason in `why` when
// given, when the new content is not in place.
bool ReplaceFile(const std::string& path, const std::string& bytes, std::string* why = nullptr);

// Removes what saves killed half way left beside `path`: files named .NAME-XXXXXX (the temporary
// files of ReplaceFile, NAME the file's name), regular, the user's own and older than this process.
void RemoveStaleTemporaries(const std::string& path);

// Makes `bytes` the whole content of the regular file at `path`, created or emptied first; never
// through a link, never blocking. False on failure.
bool WriteWholeFile(const std::string& path, const std::string& bytes);

// True when the regular file at `path` (not a link) exists and can be opened for writing.
bool FileWritable(const std::string& path);
// True when a regular file exists at `path`.
bool RegularFileExists(const std::string& path);
// True when a new file can be made in the folder: tried for real rather than asked with access(),
// since root passes every permission check, yet a read-only mount or a missing folder refuses.
bool FolderTakesFiles(const std::string& dir);
// Makes each missing folder along `path`, private to the user; failures are silent.
void MakePrivateFolders(const std::string& path);
// $XDG_CONFIG_HOME/tidebreaker, else ~/.config/tidebreaker, its missing folders made private when
// `make`; empty when there is no home.
std::string UserConfigFolder(bool make = true);
// $XDG_DATA_HOME/tidebreaker, else ~/.local/share/tidebreaker, each missing folder made private to
// the user when `make`; empty when there is no home to put it in.
std::string UserDataFolder(bool make = true);
// $XDG_CACHE_HOME/tidebreaker, else ~/.cache/tidebreaker, made private when missing; empty when
// there is no home, or when that folder is not the user's alone (see UserRuntimeFolder).
std::string UserCacheFolder();
// $XDG_RUNTIME_DIR/tidebreaker, made private when missing, but only while both folders are the
// user's alone: real folders (no links), owned by the user, writable by nobody else. A runtime folder
// that is not (a shared or a misconfigured one) is left alone, with one line on stderr, and the
// cache folder serves instead, as it does where there is no runtime folder. Empty when neither does.
std::string UserRuntimeFolder();

enum class InstanceLock { Taken, HeldElsewhere, Unavailable };
// Takes this user's single-instance lock: instance.lock in the first of the user's own folders
// that holds it (the runtime folder, the cache folder, the data folder), never through a link. The
// system releases it when the process ends; asked again, a process that holds it gets Taken.
// HeldElsewhere: another game of this user runs. Unavailable: no folder could hold it, the reason
// in `why` when given.
InstanceLock TakeInstanceLock(std::string* why = nullptr);

// Standard error to /dev/null and back; SilenceStderr gives what RestoreStderr needs (-1: nothing
// was changed).
int SilenceStderr();
void RestoreStderr(int saved);
// Runs `probe` with standard error sent to /dev/null: sound libraries print their own complaints
// while probing for a device, and the player should get one line of ours instead.
template <typename Probe>
auto WithStderrSilenced(Probe probe) {
    int saved = SilenceStderr();
    auto result = probe();
    RestoreStderr(saved);
    return result;
}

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

// One music companion per folder of keyword files: takes this process's lock on `dir` (the folder
// itself on Unix, so it needs no file of its own and holds in a folder nobody may write; a named
// mutex for the folder on Windows), which goes when the process does. False when another process
// holds it; true, too, where nothing can lock, so the music plays rather than stays mute.
bool TakeFolderLock(const std::string& dir);

// Starts `program` (a path, or a name looked up in PATH; on Windows ".exe" may be left off) with
// `args` after its name: no shell, no wait, each argument passed as it is. `stdinFd`, when not -1,
// becomes its standard input; a `quiet` program gets the null device for its standard streams
// instead of the game's. On Windows it goes into a job that ends it with the game, however the game
// ends (Linux's companion watches its parent itself). Its id, or -1 when it could not start.
long StartProgram(const std::string& program, const std::vector<std::string>& args, int stdinFd = -1,
                  bool quiet = false);
// At an orderly close: the programs started may finish in their own time (the companion fades its
// music out), where a game that crashed or was killed takes them down at once.
void LetProgramsFinish();
// Whether the started program `id` has ended, reaping it then; `exitCode` is its exit status (-1
// when a signal ended it or it was never ours). Never waits.
bool ProgramEnded(long id, int& exitCode);

// Shows the page at `path` (a file) in the player's browser, without waiting for it. On Unix by
// xdg-open, a started program whose exit status (ProgramEnded) tells whether a browser showed the
// page: its id. On Windows by ShellExecuteW, which answers at once: 0 when the page shows. -1, with
// the reason in `why`, when it cannot be shown.
long OpenPage(const std::string& path, std::string& why);

// Today's date in the player's short date format (at most 16 bytes of UTF-8).
std::string ShortDateToday();

// The system asking the game to stop: SIGTERM and SIGINT on Unix; Ctrl+C or Ctrl+Break, the
// console's close, logoff and shutdown on Windows.
// While one lives (a start-up error is shown), a stop request ends the program at once, and first
// the programs it started (SDL's X11 message box is one, which SDL waits for without end).
class EndAtOnceOnStop {
public:
    EndAtOnceOnStop();
    ~EndAtOnceOnStop();
    EndAtOnceOnStop(const EndAtOnceOnStop&) = delete;
    EndAtOnceOnStop& operator=(const EndAtOnceOnStop&) = delete;
};
// In play, once the window system has set up its own handling: a stop request closes the game as
// its close box does (`askClose`, which may run on any thread; on Unix SDL's own signal handler does
// that), and ends it, with the programs it started, if it has not closed `seconds` later.
void CloseOnStop(void (*askClose)(), unsigned seconds);
// Before the window system takes its own handling down.
void StopHandlingStop();
// The orderly close came in time: nothing is left to end the program.
void ClosedInTime();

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
