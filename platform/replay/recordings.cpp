/*
 * Places replay recordings on disk. A chosen path is written to a hidden temporary file beside it
 * and renamed over it only when the run is complete. Automatic recordings go into the replays
 * folder. There current.tbr is written during a run, then renamed to last.tbr, also linked or
 * copied as a time-stamped high-score file, or set aside as unfinished.tbr. Callers pair
 * BeginRecordingInto with KeepRecordingInto, and BeginAutoRecording with KeepAutoRecording.
 */
#include "platform/replay/recordings.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <vector>

#include "platform/os/os.hpp"

namespace fs = std::filesystem;

namespace {

// Examples: "run.tbr" gives ".", "/run.tbr" gives "/", and "a/b/run.tbr" gives "a/b".
std::string FolderOf(const std::string& path) {
    size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// A file that holds nothing is no recording: a run that could write nothing leaves nothing.
bool HoldsSomething(const std::string& path) {
    struct stat st {};
    // lstat does not follow links, so a symlink to a non-empty file counts as holding nothing.
    return lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && st.st_size > 0;
}

}  // namespace

std::string RecordingsFolder() {
    std::string data = UserDataFolder();
    if (data.empty()) return "";
    std::string dir = data + "/replays";
    // EEXIST is let through because the folder may already exist; the is_directory check then
    // rejects a non-folder of that name, which also gives EEXIST.
    if (mkdir(dir.c_str(), 0700) != 0 && errno != EEXIST) return "";
    return fs::is_directory(os::Utf8Path(dir)) ? dir : "";
}

std::FILE* OpenRecordingFile(const std::string& path) {
    int fd = OpenRegular(path, O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (fd < 0) return nullptr;
    std::FILE* f = fdopen(fd, "wb");
    // Closing the descriptor when fdopen fails keeps it from leaking; on success the FILE owns it.
    if (!f) close(fd);
    return f;
}

bool CanRecordInto(const std::string& path, std::string& error) {
    struct stat st {};
    // lstat refuses a link at the path rather than following it; a path that does not exist yet
    // passes this check.
    if (lstat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) {
        error = "cannot write " + path + ": not a regular file";
        return false;
    }
    const std::string dir = FolderOf(path);
    const char* why = nullptr;
    if (stat(dir.c_str(), &st) != 0) why = std::strerror(errno);
    else if (!S_ISDIR(st.st_mode)) why = "not in a folder";
    else if (access(dir.c_str(), W_OK | X_OK) != 0) why = std::strerror(errno);
    if (why) error = "cannot write " + path + ": " + why;
    return why == nullptr;
}

std::FILE* BeginRecordingInto(const std::string& path, std::string& temporary) {
    const size_t slash = path.rfind('/');
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    // The temporary sits in the same folder as `path`, so the final rename stays within one
    // folder; e.g. "out/run.tbr" gives "out/.run.tbr-XXXXXX", whose X's mkostemp replaces.
    std::string tmpl = FolderOf(path) + "/." + name + "-XXXXXX";
    int fd = mkostemp(tmpl.data(), O_CLOEXEC);  // 0600, never an existing file
    if (fd < 0) return nullptr;
    std::FILE* f = fdopen(fd, "wb");
    if (!f) {
        close(fd);
        unlink(tmpl.c_str());
        return nullptr;
    }
    // `temporary` is set only on success, so a failed start leaves the caller's string untouched.
    temporary = tmpl;
    return f;
}

bool KeepRecordingInto(const std::string& path, const std::string& temporary, bool complete) {
    // An incomplete run, or a failed rename, removes the temporary and leaves `path` as it was.
    if (complete && std::rename(temporary.c_str(), path.c_str()) == 0) return true;
    unlink(temporary.c_str());
    return false;
}

std::FILE* BeginAutoRecording(const std::string& folder) {
    const std::string current = folder + "/current.tbr";
    // A current.tbr still here was left by a run that did not put it away; a non-empty one
    // replaces any older unfinished.tbr.
    if (HoldsSomething(current)) std::rename(current.c_str(), (folder + "/unfinished.tbr").c_str());
    else unlink(current.c_str());
    return OpenRecordingFile(current);
}

void KeepAutoRecording(const std::string& folder, bool scoresSaved, bool complete) {
    const std::string current = folder + "/current.tbr";
    std::error_code ec;
    if (!complete) {
        // The last whole recording stays; what this run wrote is kept apart, as a crash's would be.
        if (HoldsSomething(current)) std::rename(current.c_str(), (folder + "/unfinished.tbr").c_str());
        else unlink(current.c_str());
        return;
    }
    if (scoresSaved) {
        char stamp[32];
        std::time_t now = std::time(nullptr);
        std::tm tm{};
        localtime_r(&now, &tm);
        std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &tm);
        // A second name for the same file costs no room; where the folder allows none, a copy that
        // fails midway is not kept.
        const std::string high = folder + "/high-" + stamp + ".tbr";
        // link fails on an existing name, so a file stamped in the same second is removed first.
        unlink(high.c_str());
        if (link(current.c_str(), high.c_str()) != 0 && !fs::copy_file(os::Utf8Path(current), os::Utf8Path(high), ec))
            fs::remove(os::Utf8Path(high), ec);
        // The names sort by time: the oldest go first.
        std::vector<std::string> kept;
        for (const fs::directory_entry& e : fs::directory_iterator(os::Utf8Path(folder), ec)) {
            std::string name = os::Utf8Of(e.path().filename());
            if (name.rfind("high-", 0) == 0 && name.size() > 4 && name.compare(name.size() - 4, 4, ".tbr") == 0)
                kept.push_back(name);
        }
        // The fixed-width stamp makes name order time order, so the oldest sort first; with 12
        // files and a limit of 10, entries 0 and 1 are removed.
        std::sort(kept.begin(), kept.end());
        for (size_t i = 0; i + kKeptHighScoreRecordings < kept.size(); ++i)
            fs::remove(os::Utf8Path(folder + "/" + kept[i]), ec);
    }
    // Done last, so the high-score name is linked or copied from current.tbr before it moves.
    fs::rename(os::Utf8Path(current), os::Utf8Path(folder + "/last.tbr"), ec);
}
