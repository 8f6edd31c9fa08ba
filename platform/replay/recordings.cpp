#include "platform/replay/recordings.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <ctime>
#include <filesystem>
#include <vector>

#include "platform/posix/files.hpp"

namespace fs = std::filesystem;

std::string RecordingsFolder() {
    std::string data = UserDataFolder();
    if (data.empty()) return "";
    std::string dir = data + "/replays";
    if (mkdir(dir.c_str(), 0700) != 0 && errno != EEXIST) return "";
    return fs::is_directory(dir) ? dir : "";
}

std::FILE* OpenRecordingFile(const std::string& path) {
    int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) return nullptr;
    std::FILE* f = fdopen(fd, "wb");
    if (!f) close(fd);
    return f;
}

std::FILE* BeginAutoRecording(const std::string& folder) {
    const std::string current = folder + "/current.tbr";
    if (RegularFileExists(current)) std::rename(current.c_str(), (folder + "/unfinished.tbr").c_str());
    return OpenRecordingFile(current);
}

void KeepAutoRecording(const std::string& folder, bool scoresSaved) {
    const std::string current = folder + "/current.tbr";
    std::error_code ec;
    if (scoresSaved) {
        char stamp[32];
        std::time_t now = std::time(nullptr);
        std::tm tm{};
        localtime_r(&now, &tm);
        std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &tm);
        fs::copy_file(current, folder + "/high-" + stamp + ".tbr", fs::copy_options::overwrite_existing, ec);
        // The names sort by time: the oldest go first.
        std::vector<std::string> kept;
        for (const fs::directory_entry& e : fs::directory_iterator(folder, ec)) {
            std::string name = e.path().filename().string();
            if (name.rfind("high-", 0) == 0 && name.size() > 4 && name.compare(name.size() - 4, 4, ".tbr") == 0)
                kept.push_back(name);
        }
        std::sort(kept.begin(), kept.end());
        for (size_t i = 0; i + kKeptHighScoreRecordings < kept.size(); ++i) fs::remove(folder + "/" + kept[i], ec);
    }
    fs::rename(current, folder + "/last.tbr", ec);
}
