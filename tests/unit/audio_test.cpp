// Effects and the music companion's keyword file, as the game drives them through the platform.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "audio/audio.hpp"
#include "test_support.hpp"

namespace fs = std::filesystem;

namespace {

// A data folder of its own, removed afterwards.
struct TempDir {
    fs::path path;
    TempDir() {
        path = fs::temp_directory_path() /
               ("tidebreaker-audio-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(path);
        fs::create_directories(path);
    }
    ~TempDir() { fs::remove_all(path); }
};

std::string ReadBytes(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The simulated platform, also keeping the full path of every effect asked for.
struct PathLoggingSim : SimPlatform {
    using SimPlatform::SimPlatform;
    std::vector<std::string> paths;
    void PlayWave(const std::string& path) override {
        paths.push_back(path);
        SimPlatform::PlayWave(path);
    }
};

}  // namespace

TEST(MusicKeyword, FileHoldsExactlyTheLastKeywordInQuotesWithCrLf) {
    TempDir dir;
    fs::create_directories(dir.path / "sound");
    TestGame t(dir.path.string());
    const fs::path file = dir.path / "sound" / "setup.txt";
    struct Case {
        const char* keyword;
        const char* bytes;
    };
    // Longer then shorter: a rewrite cuts the file, so nothing of the earlier keyword is left.
    const Case cases[] = {
        {"mission1", "\"mission1\"\r\n"},
        {"mission6", "\"mission6\"\r\n"},
        {"close", "\"close\"\r\n"},
        {"mission7", "\"mission7\"\r\n"},
    };
    for (const Case& c : cases) {
        SendMusicKeyword(t.g(), c.keyword);
        EXPECT_EQ(ReadBytes(file), c.bytes) << c.keyword;
    }
    SendMusicKeyword(t.g(), "close");
    EXPECT_EQ(fs::file_size(file), 9u);
}

TEST(MusicKeyword, MissingSoundFolderStaysSilent) {
    TempDir dir;
    TestGame t(dir.path.string());
    SendMusicKeyword(t.g(), "mission1");
    SendMusicKeyword(t.g(), "close");
    EXPECT_TRUE(fs::is_empty(dir.path)) << "nothing may be created when the sound folder is missing";
}

TEST(MusicCompanion, LaunchesTheProgramInTheSoundFolder) {
    TestGame t("/data/game");
    StartMusicCompanion(t.g());
    EXPECT_EQ(t.sim->launches, 1);
    EXPECT_EQ(t.sim->lastLaunch, "/data/game/sound/mp");
}

// The keyword file stays beside the companion in a copy the player may write; an installed copy,
// or one in a folder nobody can write (here under a regular file, which even root cannot write
// into), keeps it in the player's runtime folder. Either way the companion is told where, and the
// file holds exactly the keyword line.
TEST(MusicKeyword, FileLivesWhereThePlayerMayWriteAndTheCompanionIsToldWhere) {
    TempDir dir;
#ifdef _WIN32
    ScopedEnv runtime("LOCALAPPDATA", (dir.path / "runtime").string().c_str());  // Windows has no runtime folder
#else
    ScopedEnv runtime("XDG_RUNTIME_DIR", (dir.path / "runtime").string().c_str());
#endif
    std::ofstream(dir.path / "plain") << "not a folder";
    const fs::path own = dir.path / "runtime" / "tidebreaker" / "setup.txt";
    struct Case {
        const char* name;
        fs::path program;
        bool installed;
        fs::path want;
    };
    const Case cases[] = {
        {"a copy the player may write", dir.path / "copy", false, dir.path / "copy" / "sound" / "setup.txt"},
        {"an installed copy", dir.path / "installed", true, own},
        {"a copy nobody can write", dir.path / "plain" / "game", false, own},
    };
    for (const Case& c : cases) {
        std::error_code ec;
        fs::create_directories(c.program / "sound", ec);
        if (c.installed) std::ofstream(c.program / "installed") << "installed\n";
        fs::remove(own, ec);
        TestGame t(c.program.string());
        StartMusicCompanion(t.g());
        SendMusicKeyword(t.g(), "mission1");
        // Compared in the system's own spelling: Windows takes '/' and '\\' alike.
        EXPECT_EQ(fs::path(t.sim->lastLaunch).make_preferred().string(), (c.program / "sound" / "mp").string())
            << c.name;
        EXPECT_EQ(fs::path(t.sim->lastLaunchArg).make_preferred().string(), c.want.string()) << c.name;
        EXPECT_EQ(ReadBytes(c.want), "\"mission1\"\r\n") << c.name;
        if (c.want == own) EXPECT_FALSE(fs::exists(c.program / "sound" / "setup.txt", ec)) << c.name;
        else EXPECT_FALSE(fs::exists(own)) << c.name;
    }
}

// The player's runtime folder: $XDG_RUNTIME_DIR's, else the cache folder's (a relative value counts
// as none), made private when missing. A runtime folder that is not the player's alone (one others
// may write, a link, another user's) is never used: there another user could have planted the
// game's folder with its keyword file linked to one of the player's files.
TEST(MusicKeyword, TheRuntimeFolderIsThePlayersOwn) {
#ifdef _WIN32
    GTEST_SKIP() << "Windows has no runtime folder, POSIX owners or mode bits: the keyword file goes to "
                    "%LOCALAPPDATA%\\tidebreaker (FileLivesWhereThePlayerMayWriteAndTheCompanionIsToldWhere)";
#else
    const char* names[] = {"XDG_RUNTIME_DIR", "XDG_CACHE_HOME", "HOME"};
    std::string saved[3];
    bool had[3] = {};
    for (int i = 0; i < 3; ++i)
        if (const char* v = std::getenv(names[i])) had[i] = true, saved[i] = v;
    struct Case {
        const char* name;
        const char* runtime;  // under the test's folder; empty: unset
        const char* cache;
        std::function<void(const std::string&)> plant;
        const char* want;
        bool asRoot = false;  // can only be set up by root
    };
    auto shared = [](const std::string& d) {
        // As in the system's temporary folder: anyone may add to it, and someone did.
        fs::create_directories(d + "/rt/tidebreaker");
        chmod((d + "/rt").c_str(), 01777);
        chmod((d + "/rt/tidebreaker").c_str(), 0777);
        fs::create_symlink(d + "/home/.bashrc", d + "/rt/tidebreaker/setup.txt");
    };
    auto otherUsers = [](const char* folder) {
        return [folder](const std::string& d) {
            fs::create_directories(d + "/rt/tidebreaker");
            chmod((d + "/" + folder).c_str(), 0700);
            lchown((d + "/" + folder).c_str(), 65534, 65534);
        };
    };
    const Case cases[] = {
        {"a runtime folder", "/rt", "/cache", [](const std::string&) {}, "/rt/tidebreaker"},
        {"none", "", "/cache", [](const std::string&) {}, "/cache/tidebreaker"},
        {"a relative one", "relative", "", [](const std::string&) {}, "/home/.cache/tidebreaker"},
        {"a shared one", "/rt", "/cache", shared, "/cache/tidebreaker"},
        {"a link to a private folder", "/rt", "/cache",
         [](const std::string& d) {
             fs::create_directories(d + "/private");
             chmod((d + "/private").c_str(), 0700);
             fs::create_symlink(d + "/private", d + "/rt");
         },
         "/cache/tidebreaker"},
        {"its game folder a link", "/rt", "/cache",
         [](const std::string& d) {
             fs::create_directories(d + "/rt");
             fs::create_directories(d + "/private");
             chmod((d + "/private").c_str(), 0700);
             fs::create_symlink(d + "/private", d + "/rt/tidebreaker");
         },
         "/cache/tidebreaker"},
        {"its game folder writable by all", "/rt", "/cache",
         [](const std::string& d) {
             fs::create_directories(d + "/rt/tidebreaker");
             chmod((d + "/rt/tidebreaker").c_str(), 0777);
         },
         "/cache/tidebreaker"},
        {"another user's", "/rt", "/cache", otherUsers("rt"), "/cache/tidebreaker", true},
        {"its game folder another user's", "/rt", "/cache", otherUsers("rt/tidebreaker"), "/cache/tidebreaker", true},
    };
    for (const Case& c : cases) {
        if (c.asRoot && geteuid() != 0) continue;
        SCOPED_TRACE(c.name);
        TempDir dir;
        const std::string d = dir.path.string();
        fs::create_directories(d + "/home");
        std::ofstream(d + "/home/.bashrc") << "the player's own\n";
        c.plant(d);
        setenv("HOME", (d + "/home").c_str(), 1);
        for (auto [name, value] : {std::pair{"XDG_RUNTIME_DIR", c.runtime}, std::pair{"XDG_CACHE_HOME", c.cache}})
            if (!*value) unsetenv(name);
            else setenv(name, (value[0] == '/' ? d + value : std::string(value)).c_str(), 1);
        TestGame t(d + "/program");  // no such folder: the keyword file goes to the runtime folder
        const std::string want = d + c.want;
        EXPECT_EQ(t.sim->UserRuntimeFolder(), want);
        EXPECT_EQ(fs::status(want).permissions() & fs::perms::all, fs::perms::owner_all) << want;
        SendMusicKeyword(t.g(), "close");
        EXPECT_EQ(ReadBytes(want + "/setup.txt"), "\"close\"\r\n");
        EXPECT_EQ(ReadBytes(d + "/home/.bashrc"), "the player's own\n");
        chmod((d + "/rt").c_str(), 0700);  // for the clean-up
    }
    for (int i = 0; i < 3; ++i)
        if (had[i]) setenv(names[i], saved[i].c_str(), 1);
        else unsetenv(names[i]);
#endif
}

// The effects are data like the pictures: an installed copy has them apart from the program.
TEST(Effects, PathIsTheAssetsSoundFolderAndTheNameWithItsLetterCase) {
    PathLoggingSim sim("/share/game", "/data/game");
    Game g(sim);
    for (const char* name : {"hit", "explo", "boss", "BossFire"}) PlayEffect(g, name);
    EXPECT_EQ(sim.paths, (std::vector<std::string>{"/share/game/sound/hit.wav", "/share/game/sound/explo.wav",
                                                   "/share/game/sound/boss.wav", "/share/game/sound/BossFire.wav"}));
    EXPECT_EQ(sim.effects, (std::vector<std::string>{"hit", "explo", "boss", "BossFire"}));
}

TEST(Effects, NewEffectReplacesTheCurrentAndStopSilencesIt) {
    TestGame t;
    // A boss going down: "explo" twice in a row, each a fresh start on the one channel.
    PlayEffect(t.g(), "explo");
    PlayEffect(t.g(), "explo");
    // A bomb that ends the game: "hit", then the game-over sequence stops it.
    PlayEffect(t.g(), "hit");
    StopEffects(t.g());
    EXPECT_EQ(t.sim->effects, (std::vector<std::string>{"explo", "explo", "hit", "-"}));
}
