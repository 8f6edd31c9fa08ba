// Effects and the music companion's keyword file, as the game drives them through the platform.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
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

TEST(Effects, PathIsTheSoundFolderAndTheNameWithItsLetterCase) {
    PathLoggingSim sim(ExecutableDir(), "/data/game");
    Game g(sim);
    for (const char* name : {"hit", "explo", "boss", "BossFire"}) PlayEffect(g, name);
    EXPECT_EQ(sim.paths, (std::vector<std::string>{"/data/game/sound/hit.wav", "/data/game/sound/explo.wav",
                                                   "/data/game/sound/boss.wav", "/data/game/sound/BossFire.wav"}));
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
