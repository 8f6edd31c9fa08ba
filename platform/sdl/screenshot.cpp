/*
 * Saves a window's picture as one or two new PNG files. SaveScreenshot builds a name from the
 * local date and time, then creates every file for that name with exclusive creation before
 * writing any. If a name is taken, it removes the files it created and tries the next suffix.
 * Unscaled derives the game-sized picture by sampling, and WritePngFile hands each descriptor to
 * SDL's writer, which closes it.
 */
#include "platform/sdl/screenshot.hpp"

#include <SDL.h>
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>

#include "platform/common/system.hpp"
#include "platform/os/os.hpp"

namespace {

// Writes `p` as a PNG into the file `fd`, which it closes; false on failure.
bool WritePngFile(int fd, const RgbPicture& p) {
    std::FILE* f = fdopen(fd, "wb");
    if (!f) {
        close(fd);
        return false;
    }
    SDL_RWops* out = SDL_RWFromFP(f, SDL_TRUE);
    if (!out) {
        std::fclose(f);
        return false;
    }
    bool ok = WritePng(out, p.width, p.height, 3, p.rgb.data());
    // The close is checked too: data flushed only at close can still fail to reach the file.
    ok = SDL_RWclose(out) == 0 && ok;
    return ok;
}

// Each game pixel once: the top-left of each factor x factor square.
RgbPicture Unscaled(const RgbPicture& shown, int factor) {
    RgbPicture p;
    // Integer division drops any partial square: 801 x 721 shown at factor 2 gives 400 x 360, with
    // pixel (x, y) taken from (2x, 2y).
    p.width = shown.width / factor;
    p.height = shown.height / factor;
    p.rgb.resize(static_cast<size_t>(p.width) * static_cast<size_t>(p.height) * 3);
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x)
            std::memcpy(&p.rgb[(static_cast<size_t>(y) * static_cast<size_t>(p.width) + static_cast<size_t>(x)) * 3],
                        &shown.rgb[(static_cast<size_t>(y * factor) * static_cast<size_t>(shown.width) +
                                    static_cast<size_t>(x * factor)) *
                                   3],
                        3);
    return p;
}

// A new file of our own: never an existing one, never through a link.
int CreateNew(const std::string& path) {
    return open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
}

}  // namespace

std::vector<std::string> SaveScreenshot(const std::string& folder, const RgbPicture& shown, int factor,
                                        std::string& error) {
    // A factor below 1, or a picture smaller than one factor square, would leave nothing to save.
    if (factor < 1 || shown.width < factor || shown.height < factor) {
        error = "no picture to save";
        return {};
    }
    MakePrivateFolders(folder);
    char stamp[32];
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
    const std::string base = folder + "/tidebreaker-" + stamp;
    for (int n = 1; n <= 100; ++n) {
        const std::string name = n == 1 ? base : base + "-" + std::to_string(n);
        std::vector<std::string> paths = {name + ".png"};
        if (factor > 1) paths.push_back(name + "-x" + std::to_string(factor) + ".png");
        std::vector<int> fds;
        for (const std::string& path : paths) {
            int fd = CreateNew(path);
            if (fd < 0) break;
            fds.push_back(fd);
        }
        if (fds.size() < paths.size()) {
            // errno is kept before close and unlink can overwrite it.
            const int why = errno;
            for (size_t i = 0; i < fds.size(); ++i) {
                close(fds[i]);
                unlink(paths[i].c_str());
            }
            // Either file existing means the name is taken; any other failure ends the attempt.
            if (why == EEXIST) continue;
            error = std::strerror(why);
            return {};
        }
        bool ok = WritePngFile(fds[0], Unscaled(shown, factor));
        // The second write runs even after the first failed, since only WritePngFile closes
        // fds[1].
        if (fds.size() > 1) ok = WritePngFile(fds[1], shown) && ok;
        if (!ok) {
            for (const std::string& path : paths) unlink(path.c_str());
            error = "the picture could not be written";
            return {};
        }
        return paths;
    }
    // Every name from the bare stamp through suffix -100 was taken.
    error = "too many screenshots taken this second";
    return {};
}
