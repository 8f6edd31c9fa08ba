#include "platform/common/system.hpp"

std::string AssetFolder(const std::string& programFolder) {
    if (!RegularFileExists(programFolder + "/installed")) return programFolder;
    // The install's own path from the program folder to the data folder, as "../../share/...".
    // The program folder is the kernel's resolved path, so each ".." is its parent.
    std::string dir = programFolder, rest = TIDEBREAKER_ASSETS_FROM_PROGRAM;
    while (rest.compare(0, 3, "../") == 0) {
        size_t slash = dir.rfind('/');
        dir.resize(slash == std::string::npos ? 0 : slash);
        rest.erase(0, 3);
    }
    return dir + "/" + rest;
}
