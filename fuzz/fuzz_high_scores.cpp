// Fuzzes the high-score loader: any bytes as data.dat load into a table of short, valid names and
// dates, and a table once loaded saves and loads back unchanged. The same bytes behind a link
// planted as data.dat are neither read as the table nor written by a save.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>

#include "platform/common/system.hpp"
#include "platform/sim/sim_platform.hpp"
#include "scores/scores.hpp"
#include "state/game.hpp"

namespace {

std::string gDir;

void RemoveDir() {
    std::error_code ec;
    std::filesystem::remove_all(gDir, ec);
}

[[noreturn]] void Broken(const char* what, int entry) {
    std::fprintf(stderr, "high scores: %s (entry %d)\n", what, entry);
    std::abort();
}

void WriteFile(const std::string& path, const uint8_t* data, size_t size) {
    int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) std::abort();
    while (size > 0) {
        ssize_t n = write(fd, data, size);
        if (n <= 0) std::abort();
        data += n;
        size -= static_cast<size_t>(n);
    }
    close(fd);
}

// data.dat a link to another file holding the bytes: the game must not follow it either way.
void LinkedFileIsLeftAlone(const uint8_t* data, size_t size) {
    const std::string path = gDir + "/data.dat", other = gDir + "/other.dat";
    unlink(path.c_str());
    WriteFile(other, data, size);
    if (symlink(other.c_str(), path.c_str()) != 0) std::abort();
    SimPlatform sim(ExecutableDir(), gDir);
    auto g = std::make_unique<Game>(sim);
    LoadHighScores(*g);
    for (int k = 1; k <= g->HighScores.Size; ++k)
        if (!g->HighScores(k).Name.empty() || g->HighScores(k).Score != 0) Broken("a linked data.dat was read", k);
    g->HighScores(1) = ScoreRec{"fuzz", 1, "today"};
    SaveHighScores(*g);
    std::FILE* f = std::fopen(other.c_str(), "rb");
    std::string back(size + 1, '\0');
    size_t got = f ? std::fread(back.data(), 1, back.size(), f) : 0;
    if (f) std::fclose(f);
    struct stat st;
    if (got != size || std::memcmp(back.data(), data, size) != 0 || lstat(path.c_str(), &st) != 0 ||
        !S_ISLNK(st.st_mode))
        Broken("a save wrote through or over a linked data.dat", 1);
    unlink(path.c_str());
    unlink(other.c_str());
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    std::string tmpl = (std::filesystem::temp_directory_path() / "tidebreaker-fuzz-XXXXXX").string();
    if (!mkdtemp(tmpl.data())) std::abort();
    gDir = tmpl;
    // Should the folder ever refuse the file, the fallback stays inside it too.
    setenv("XDG_DATA_HOME", (gDir + "/user").c_str(), 1);
    std::atexit(RemoveDir);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    WriteFile(gDir + "/data.dat", data, size);
    SimPlatform sim(ExecutableDir(), gDir);

    auto first = std::make_unique<Game>(sim);
    LoadHighScores(*first);
    for (int k = 1; k <= first->HighScores.Size; ++k) {
        const ScoreRec& e = first->HighScores(k);
        // What the file gives is text the game can show and write back: its code page, 16 bytes.
        if (!NameFitsRecord(e.Name) || Cp1252ToUtf8(Utf8ToCp1252(e.Name)) != e.Name)
            Broken("name does not fit its record", k);
        if (!NameFitsRecord(e.Date) || Cp1252ToUtf8(Utf8ToCp1252(e.Date)) != e.Date)
            Broken("date does not fit its record", k);
    }

    SaveHighScores(*first);
    auto second = std::make_unique<Game>(sim);
    LoadHighScores(*second);
    for (int k = 1; k <= first->HighScores.Size; ++k) {
        const ScoreRec& a = first->HighScores(k);
        const ScoreRec& b = second->HighScores(k);
        if (a.Name != b.Name || a.Score != b.Score || a.Date != b.Date)
            Broken("changed on its way through the file", k);
    }
    LinkedFileIsLeftAlone(data, size);
    return 0;
}
