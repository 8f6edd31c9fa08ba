// The game's files on a machine where someone else plants things under their names: FIFOs, links
// and folders are never waited on, written through or replaced; the in-place fallback refuses
// links; what killed saves left behind goes at the next start; the lock finds a folder of its own.
#include <fcntl.h>
#include <grp.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "platform/os/os.hpp"
#include "platform/posix/settings.hpp"
#include "platform/replay/recordings.hpp"
#include "scores/scores.hpp"
#include "test_support.hpp"

namespace fs = std::filesystem;

namespace {

constexpr uid_t kOtherUser = 65534;  // nobody: the player when the tests run as root

struct TempDir {
    std::string path;
    TempDir() {
        std::string t = (fs::temp_directory_path() / "tb-files-XXXXXX").string();
        path = mkdtemp(t.data());
    }
    ~TempDir() {
        std::error_code ec;
        for (const auto& e : fs::recursive_directory_iterator(path, ec))
            if (e.is_directory(ec) && !e.is_symlink(ec)) chmod(e.path().string().c_str(), 0700);
        fs::remove_all(path, ec);
    }
    std::string operator/(const std::string& name) const { return path + "/" + name; }
};

std::string ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void WriteBytes(const std::string& path, const std::string& bytes) { std::ofstream(path, std::ios::binary) << bytes; }

void SetAge(const std::string& path, time_t secondsAgo) {
    timeval times[2];
    gettimeofday(&times[0], nullptr);
    times[0].tv_sec -= secondsAgo;
    times[1] = times[0];
    lutimes(path.c_str(), times);
}

#ifndef _WIN32
// Runs `check` in a child process as an ordinary user (nobody, with the folder handed over to it,
// when the tests run as root, since root writes anywhere) and gives its result.
bool AsPlayer(const std::string& folder, const std::function<bool()>& check) {
    if (geteuid() == 0) {
        for (const auto& e : fs::recursive_directory_iterator(folder))
            lchown(e.path().string().c_str(), kOtherUser, kOtherUser);
        lchown(folder.c_str(), kOtherUser, kOtherUser);
    }
    pid_t pid = fork();
    if (pid == 0) {
        if (geteuid() == 0 && (setgroups(0, nullptr) != 0 || setgid(kOtherUser) != 0 || setuid(kOtherUser) != 0))
            _exit(3);
        _exit(check() ? 0 : 1);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}
#endif

// Each test ends within this, even when an open waits for a FIFO's other end.
struct Deadline {
    Deadline() { alarm(30); }
    ~Deadline() { alarm(0); }
};

}  // namespace

// Whatever is planted under one of the game's names is no file of the game's: it is neither opened
// for long (a FIFO would hold the game until someone opens its other end), nor written through (a
// link to another of the player's files), nor created where a dangling link points.
TEST(PlantedFiles, NothingUnderTheGamesNamesHoldsTheGameOrIsWrittenThrough) {
    Deadline deadline;
    const struct Op {
        const char* name;
        std::function<bool(const std::string&)> run;
    } ops[] = {
        {"reading data.dat",
         [](const std::string& p) {
             std::string b;
             return ReadOrCreateFile(p, b, 540);
         }},
        {"writing the keyword", [](const std::string& p) { return WriteWholeFile(p, "\"close\"\r\n"); }},
        {"asking whether it can be written", [](const std::string& p) { return FileWritable(p); }},
        {"recording into it",
         [](const std::string& p) {
             std::FILE* f = OpenRecordingFile(p);
             if (f) std::fclose(f);
             return f != nullptr;
         }},
    };
#ifdef _WIN32
    // Windows keeps no FIFOs among the files, and its links need rights a player lacks.
    for (const char* kind : {"folder"}) {
#else
    for (const char* kind : {"fifo", "link", "dangling link", "folder"}) {
#endif
        for (const Op& op : ops) {
            SCOPED_TRACE(std::string(op.name) + " at a " + kind);
            TempDir dir;
            const std::string path = dir / "file", target = dir / "bashrc";
            if (std::string(kind) == "fifo") { ASSERT_EQ(mkfifo(path.c_str(), 0666), 0); }
            if (std::string(kind) == "folder") fs::create_directory(path);
            if (std::string(kind) == "link") WriteBytes(target, "the player's own\n");
            if (std::string(kind).find("link") != std::string::npos) fs::create_symlink(target, path);
            EXPECT_FALSE(op.run(path));
            if (std::string(kind) == "link") { EXPECT_EQ(ReadBytes(target), "the player's own\n"); }
            if (std::string(kind) == "dangling link") { EXPECT_FALSE(fs::exists(target)); }
        }
    }
}

// Where the folder takes no new file, the file is rewritten in place; but never through a link,
// which would put the table into another of the player's files.
TEST(PlantedFiles, TheInPlaceFallbackRefusesLinks) {
#ifdef _WIN32
    GTEST_SKIP() << "a folder on Windows takes new files by its access rules, never by mode bits, and its links "
                    "need rights a player lacks: the in-place fallback is for POSIX folders";
#else
    for (const char* kind : {"file", "symbolic link", "hard link"}) {
        SCOPED_TRACE(kind);
        TempDir dir;
        chmod(dir.path.c_str(), 0755);
        fs::create_directory(dir / "game");
        const std::string path = dir / "game/data.dat", other = dir / "notes.txt";
        WriteBytes(other, "the player's own notes\n");
        if (std::string(kind) == "file") WriteBytes(path, "old table");
        if (std::string(kind) == "symbolic link") fs::create_symlink(other, path);
        if (std::string(kind) == "hard link") fs::create_hard_link(other, path);
        const bool inPlace = std::string(kind) == "file";
        EXPECT_TRUE(AsPlayer(dir.path, [&] {
            chmod((dir / "game").c_str(), 0555);  // no new file in it: the fallback is what runs
            std::string why;
            bool replaced = ReplaceFile(path, "new table", &why);
            return replaced == inPlace && (inPlace || !why.empty());
        }));
        EXPECT_EQ(ReadBytes(other), "the player's own notes\n");
        if (inPlace) { EXPECT_EQ(ReadBytes(path), "new table"); }
    }
#endif
}

// A save killed half way leaves its temporary file; the next start removes the game's own stale
// ones and nothing else.
TEST(StaleTemporaries, OnlyTheGamesOwnFromEarlierRunsGo) {
    TempDir dir;
    WriteBytes(dir / "bashrc", "the player's own\n");
    const struct {
        const char* name;
        const char* kind;  // "file", "folder", "link" (to bashrc) or "other's" (another user's file)
        bool old;
        bool goes;
    } cases[] = {
        {".data.dat-Ab3xYz", "file", true, true},   {".settings-0q9PzZ", "file", true, true},
        {".data.dat-Ab3xYz", "file", false, false},  // a save of this very run, or of a game running now
        {".data.dat-Ab3xY", "file", true, false},   {".data.dat-Ab3xYz1", "file", true, false},
        {".data.dat-Ab3x.z", "file", true, false},  {"data.dat-Ab3xYz", "file", true, false},
        {".notes-Ab3xYz", "file", true, false},     {".data.dat-Fold3r", "folder", true, false},
        {".data.dat-L1nked", "link", true, false},  {".data.dat-Other1", "other's", true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.name) + (c.old ? " old" : " new"));
        const std::string path = dir / c.name;
#ifdef _WIN32
        // Links need rights a player lacks there, and files belong to their maker.
        if (std::string(c.kind) == "link" || std::string(c.kind) == "other's") continue;
#endif
        if (std::string(c.kind) == "folder") fs::create_directory(path);
        else if (std::string(c.kind) == "link") fs::create_symlink(dir / "bashrc", path);
        else WriteBytes(path, "half a table");
        if (std::string(c.kind) == "other's") {
            if (geteuid() != 0) continue;  // only root can make a file of another user's
            ASSERT_EQ(chown(path.c_str(), kOtherUser, kOtherUser), 0);
        }
        if (c.old) SetAge(path, 3600);
        // data.dat's at the start of a game, the settings' as the game's start-up asks.
        TestGame t(dir.path);
        LoadHighScores(t.g());
        RemoveStaleTemporaries(dir / "settings");
        EXPECT_EQ(fs::exists(fs::symlink_status(path)), !c.goes);
        std::error_code ec;
        fs::remove_all(path, ec);
    }
    EXPECT_EQ(ReadBytes(dir / "bashrc"), "the player's own\n");
}

// One game at a time: the lock lives in the runtime folder, else in the next folder of the
// player's own that can hold it, so an unusable runtime folder never lets a second game in; where
// no folder can hold it, the game is told so.
TEST(InstanceLock, FallsBackToAFolderOfThePlayersOwnAndKeepsASecondGameOut) {
#ifdef _WIN32
    GTEST_SKIP() << "the second game is a second process, which Windows starts only as a program: "
                    "tests/wine/game_end_to_end.sh keeps a second tidebreaker.exe out";
#else
    const char* names[] = {"XDG_RUNTIME_DIR", "XDG_CACHE_HOME", "XDG_DATA_HOME"};
    std::string saved[3];
    bool had[3] = {};
    for (int i = 0; i < 3; ++i)
        if (const char* v = std::getenv(names[i])) had[i] = true, saved[i] = v;
    const struct {
        const char* name;
        std::function<void(const TempDir&)> plant;
        const char* heldIn;  // where the first game's lock is, under the test's folder; empty: nowhere
    } cases[] = {
        {"a usable runtime folder", [](const TempDir&) {}, "rt/tidebreaker"},
        {"a runtime folder that cannot be made",
         [](const TempDir& d) {
             WriteBytes(d / "plain", "");
             setenv("XDG_RUNTIME_DIR", (d / "plain/rt").c_str(), 1);
         },
         "cache/tidebreaker"},
        {"a FIFO as the lock",
         [](const TempDir& d) {
             fs::create_directories(d / "rt/tidebreaker");
             mkfifo((d / "rt/tidebreaker/instance.lock").c_str(), 0666);
         },
         "cache/tidebreaker"},
        {"a link as the lock",
         [](const TempDir& d) {
             fs::create_directories(d / "rt/tidebreaker");
             fs::create_symlink(d / "elsewhere", d / "rt/tidebreaker/instance.lock");
         },
         "cache/tidebreaker"},
        {"no folder at all",
         [](const TempDir& d) {
             WriteBytes(d / "plain", "");
             for (const char* name : {"XDG_RUNTIME_DIR", "XDG_CACHE_HOME", "XDG_DATA_HOME"})
                 setenv(name, (d / "plain" + "/" + name).c_str(), 1);
         },
         ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        setenv("XDG_RUNTIME_DIR", (dir / "rt").c_str(), 1);
        setenv("XDG_CACHE_HOME", (dir / "cache").c_str(), 1);
        setenv("XDG_DATA_HOME", (dir / "data").c_str(), 1);
        c.plant(dir);
        // The first game takes the lock and holds it until told to end; the second asks meanwhile.
        int told[2], hold[2];
        ASSERT_EQ(pipe(told), 0);
        ASSERT_EQ(pipe(hold), 0);
        pid_t first = fork();
        if (first == 0) {
            close(hold[1]);
            std::string why;
            char answer = static_cast<char>(TakeInstanceLock(&why));
            if (answer == static_cast<char>(InstanceLock::Unavailable) &&
                why.find("instance.lock") == std::string::npos)
                answer = 'w';  // the reason must name what was tried
            (void)!write(told[1], &answer, 1);
            (void)!read(hold[0], &answer, 1);
            _exit(0);
        }
        close(told[1]);
        close(hold[0]);
        char answer = 0;
        ASSERT_EQ(read(told[0], &answer, 1), 1);
        const bool locks = *c.heldIn != '\0';
        EXPECT_EQ(answer, static_cast<char>(locks ? InstanceLock::Taken : InstanceLock::Unavailable));
        if (locks) {
            EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(dir / c.heldIn + "/instance.lock")));
            pid_t second = fork();
            if (second == 0) _exit(static_cast<int>(TakeInstanceLock()));
            int status = 0;
            waitpid(second, &status, 0);
            EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == static_cast<int>(InstanceLock::HeldElsewhere));
        }
        EXPECT_FALSE(fs::exists(dir / "elsewhere"));
        close(hold[1]);
        close(told[0]);
        waitpid(first, nullptr, 0);
    }
    for (int i = 0; i < 3; ++i)
        if (had[i]) setenv(names[i], saved[i].c_str(), 1);
        else unsetenv(names[i]);
#endif
}
