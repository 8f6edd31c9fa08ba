// The file operations behind the game's files (data.dat, sound/setup.txt, the settings, the lock),
// the player's folders and the program folder: plain POSIX, so the music companion can use them
// without the platform's libraries.
#pragma once

#include <sys/types.h>

#include <cstddef>
#include <string>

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
