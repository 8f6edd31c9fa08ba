#include "platform/posix/pictures_folder.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string_view>

#include "platform/os/os.hpp"

namespace {

// Far beyond any user-dirs.dirs; the rest of a larger file is not read.
constexpr size_t kMaxFileBytes = 64 * 1024;

std::string ReadSmallFile(const std::string& path) {
    std::string text;
    int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return text;
    struct stat st;
    if (fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) {
        char buf[4096];
        for (;;) {
            ssize_t n = read(fd, buf, sizeof buf);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) break;
            text.append(buf, static_cast<size_t>(n));
            if (text.size() >= kMaxFileBytes) break;
        }
    }
    close(fd);
    return text;
}

// The folder a line XDG_PICTURES_DIR="$HOME/..." or ="/..." names, as the format allows them: a
// quoted path, absolute or below $HOME, with backslash escapes. Empty for any other line.
std::string NamedFolder(std::string_view line, const std::string& home) {
    auto skipBlanks = [&] {
        while (!line.empty() && (line.front() == ' ' || line.front() == '\t')) line.remove_prefix(1);
    };
    skipBlanks();
    constexpr std::string_view kKey = "XDG_PICTURES_DIR";
    if (line.substr(0, kKey.size()) != kKey) return "";
    line.remove_prefix(kKey.size());
    skipBlanks();
    if (line.empty() || line.front() != '=') return "";
    line.remove_prefix(1);
    skipBlanks();
    if (line.empty() || line.front() != '"') return "";
    line.remove_prefix(1);
    std::string path;
    constexpr std::string_view kHome = "$HOME";
    if (line.substr(0, kHome.size()) == kHome) {
        line.remove_prefix(kHome.size());
        if (!line.empty() && line.front() != '/' && line.front() != '"') return "";
        path = home;
    } else if (line.empty() || line.front() != '/') {
        return "";
    }
    for (size_t i = 0; i < line.size(); ++i) {
        if (line[i] == '"') {
            while (path.size() > 1 && path.back() == '/') path.pop_back();
            return path;
        }
        if (line[i] == '\\' && i + 1 < line.size()) ++i;
        path += line[i];
    }
    return "";  // no closing quote
}

}  // namespace

std::string PicturesFolder() {
    const std::string home = os::HomeFolder();
    if (home.empty()) return "";
    std::string config = UserConfigFolder(false);
    config = config.substr(0, config.rfind('/'));  // the config folder, without our own below it
    std::string folder;
    std::string_view rest;
    const std::string text = ReadSmallFile(config + "/user-dirs.dirs");
    rest = text;
    while (!rest.empty()) {
        size_t nl = rest.find('\n');
        if (std::string found = NamedFolder(rest.substr(0, nl), home); !found.empty()) folder = found;
        rest = nl == std::string_view::npos ? std::string_view() : rest.substr(nl + 1);
    }
    // "$HOME" alone is how the file says that the player has no such folder.
    return folder.empty() || folder == home ? home + "/Pictures" : folder;
}
