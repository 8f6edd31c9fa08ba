/*
 * Builds a file's path as dir/name, then swaps in the player's folder for an installed copy or an
 * unwritable file in a folder taking none.
 */
#include "state/player_files.hpp"

#include "platform/platform.hpp"

std::string BesideProgramOrPlayers(Platform& p, const std::string& dir, const std::string& name,
                                   std::string (Platform::*playersFolder)()) {
    std::string path = dir + "/" + name;
    // Short-circuiting fixes which queries run: FileWritable only for a non-installed copy, and
    // FolderTakesFiles only when the file is not writable.
    if (p.InstalledCopy() || (!p.FileWritable(path) && !p.FolderTakesFiles(dir))) {
        std::string own = (p.*playersFolder)();
        // An empty folder name keeps dir/name.
        if (!own.empty()) path = own + "/" + name;
    }
    return path;
}
