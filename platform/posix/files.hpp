// The file operations behind the game's files (data.dat, sound/setup.txt) and the program folder:
// plain POSIX, so the music companion can use them without the platform's libraries.
#pragma once

#include <cstddef>
#include <string>

// Folder of the running executable (never the current directory); empty when it cannot be told.
std::string ProgramFolder();
// The same, or "." when it cannot be told.
std::string ExecutableDir();

// Reads at most `max` bytes of the regular file at `path` into `bytes`, creating the file empty
// when it is missing. Never blocks on a FIFO and never reads anything but a regular file. False
// when it cannot be opened or read (then `bytes` is empty).
bool ReadOrCreateFile(const std::string& path, std::string& bytes, size_t max);

// Puts `bytes` in place of the file at `path`. The new content goes to a temporary file in the
// same folder, is flushed to disk and then renamed over the old one, so a failure at any step
// leaves the previous file as it was. Where the folder takes no new files but the file itself can
// be written, it is rewritten in place. Every failure is silent.
void ReplaceFile(const std::string& path, const std::string& bytes);

// Makes `bytes` the whole content of the file at `path`, created or emptied first. False on failure.
bool WriteWholeFile(const std::string& path, const std::string& bytes);

// True when the regular file at `path` exists and can be opened for writing.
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
// $XDG_RUNTIME_DIR/tidebreaker; without a runtime folder, $XDG_CACHE_HOME/tidebreaker, else
// ~/.cache/tidebreaker; each missing folder made private to the user. Empty when there is no home.
std::string UserRuntimeFolder();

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
