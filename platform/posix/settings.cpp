// The settings file: parsing that refuses damage as a whole, and a safe replacement.
#include "platform/posix/settings.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstring>
#include <string_view>

#include "platform/os/os.hpp"

namespace {

// Larger than any settings file we write by far; anything bigger is not ours.
constexpr size_t kMaxFileBytes = 4096;
// The header FormatSettings always writes first; ParseSettings drops it on an exact match, so it
// never ends up in otherLines or doubles at each save.
constexpr const char* kHeader = "# Tidebreaker I settings; the game rewrites this file when they change.";

// Strips blanks at both ends and a carriage return at the end: " scale = 2\r" gives "scale = 2".
std::string_view Trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
    return s;
}

// Takes only a whole decimal integer within lo..hi, leaving `out` untouched otherwise: with hi 8,
// "3" gives 3, while "3x", "+3", "" or "9" are refused.
bool ReadNumber(std::string_view v, int lo, int hi, int& out) {
    int n = 0;
    auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), n);
    if (ec != std::errc() || end != v.data() + v.size() || n < lo || n > hi) return false;
    out = n;
    return true;
}

// Only these four spellings count; "yes" or "True" is refused.
bool ReadBool(std::string_view v, bool& out) {
    if (v == "true" || v == "1") out = true;
    else if (v == "false" || v == "0") out = false;
    else return false;
    return true;
}

}  // namespace

std::string SettingsFile() {
    // False: asking for the path makes no folder; SaveSettings makes them when it writes.
    std::string dir = UserConfigFolder(false);
    return dir.empty() ? "" : dir + "/settings";
}

bool ParseSettings(const std::string& text, Settings& out) {
    // Filled locally and copied out only at the end, so a damaged file never leaves `out` half
    // read.
    Settings s;
    std::string_view rest = text;
    while (!rest.empty()) {
        size_t nl = rest.find('\n');
        std::string_view raw = rest.substr(0, nl);
        // The raw line loses only its CR, so a kept comment keeps its leading blanks but is
        // written back with a plain newline.
        if (!raw.empty() && raw.back() == '\r') raw.remove_suffix(1);
        std::string_view line = Trim(raw);
        rest = nl == std::string_view::npos ? std::string_view() : rest.substr(nl + 1);
        if (line.empty() || line == kHeader) continue;
        // Comment lines go to otherLines untouched, in file order.
        if (line.front() == '#') {
            s.otherLines.emplace_back(raw);
            continue;
        }
        size_t eq = line.find('=');
        // "=5" or a line without '=' is damaged; a repeated known key is read again, the last one
        // winning.
        bool ok = eq != std::string_view::npos && eq > 0;
        if (ok) {
            std::string_view key = Trim(line.substr(0, eq)), value = Trim(line.substr(eq + 1));
            if (key == "scale") ok = ReadNumber(value, 0, kMaxScale, s.scale);
            else if (key == "fullscreen") ok = ReadBool(value, s.fullscreen);
            else if (key == "effects_level") ok = ReadNumber(value, 0, 100, s.effectsLevel);
            else if (key == "music_level") ok = ReadNumber(value, 0, 100, s.musicLevel);
            else if (key == "muted") ok = ReadBool(value, s.muted);
            else if (key == "pause_on_focus_loss") ok = ReadBool(value, s.pauseOnFocusLoss);
            else s.otherLines.emplace_back(raw);
        }
        if (!ok) {
            out = Settings();
            return false;
        }
    }
    out = s;
    return true;
}

// Known keys come first in a fixed order, then otherLines, so a load and save moves the player's
// comments below them.
std::string FormatSettings(const Settings& s) {
    auto flag = [](bool b) { return b ? "true" : "false"; };
    std::string text = std::string(kHeader) + "\nscale=" + std::to_string(s.scale) +
                       "\nfullscreen=" + flag(s.fullscreen) + "\neffects_level=" + std::to_string(s.effectsLevel) +
                       "\nmusic_level=" + std::to_string(s.musicLevel) + "\nmuted=" + flag(s.muted) +
                       "\npause_on_focus_loss=" + flag(s.pauseOnFocusLoss) + "\n";
    for (const std::string& line : s.otherLines) text += line + "\n";
    return text;
}

Settings LoadSettings(const std::string& path, std::string& warning) {
    warning.clear();
    Settings s;
    if (path.empty()) return s;
    // Without blocking, and regular files only: a FIFO in its place must not freeze the start.
    int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    // ENOENT is a first start: defaults with no warning.
    if (fd < 0) {
        if (errno != ENOENT) warning = "cannot read " + path + " (" + std::strerror(errno) + ")";
        return s;
    }
    struct stat st;
    std::string text;
    // fstat on the descriptor checks the very file that is read, not whatever the path names
    // later.
    bool ok = fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
    if (ok) {
        // One byte over the limit is enough to tell an oversized file from a full one.
        char buf[kMaxFileBytes + 1];
        for (;;) {
            ssize_t n = read(fd, buf, sizeof buf);
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) ok = false;
            if (n <= 0) break;
            text.append(buf, static_cast<size_t>(n));
            if (text.size() > kMaxFileBytes) break;
        }
    }
    close(fd);
    if (!ok) {
        warning = "cannot read " + path + " (not a readable file)";
        return s;
    }
    if (text.size() > kMaxFileBytes || text.find('\0') != std::string::npos || !ParseSettings(text, s))
        warning = path + " is damaged";
    return s;
}

bool SaveSettings(const std::string& path, const Settings& s) {
    if (path.empty()) return false;
    size_t slash = path.rfind('/');
    // slash > 0 keeps a path directly under / from asking for a folder named "".
    if (slash != std::string::npos && slash > 0) MakePrivateFolders(path.substr(0, slash));
    return ReplaceFile(path, FormatSettings(s));
}
