#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/posix/settings.hpp"

namespace {

Settings Chosen() {
    Settings s;
    s.scale = 3;
    s.fullscreen = true;
    s.effectsLevel = 40;
    s.musicLevel = 0;
    s.muted = true;
    s.pauseOnFocusLoss = false;
    return s;
}

struct TempDir {
    std::string path;
    TempDir() {
        std::string templ = (std::filesystem::temp_directory_path() / "tb-settings-XXXXXX").generic_string();
        path = mkdtemp(templ.data());
    }
    ~TempDir() {
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
};

std::string ReadAll(const std::string& path) {
    std::ifstream f(path);
    std::stringstream ss;
    ss << f.rdbuf();
    return ss.str();
}

}  // namespace

TEST(Settings, WhatIsWrittenReadsBack) {
    Settings back;
    ASSERT_TRUE(ParseSettings(FormatSettings(Chosen()), back));
    EXPECT_EQ(back, Chosen());
}

TEST(Settings, ParsesWhatAPlayerMightWriteAndRefusesDamageAsAWhole) {
    struct Case {
        const char* text;
        bool ok;
        int scale;  // of the result; the defaults' 0 after a refusal
        bool fullscreen;
        int effects;
    };
    const Case cases[] = {
        {"", true, 0, false, 100},
        {"scale=2\n", true, 2, false, 100},
        {"# comment\n\n  scale = 4 \r\nfullscreen=true\r\n", true, 4, true, 100},
        {"fullscreen=1\neffects_level=0", true, 0, true, 0},              // no final newline
        {"colour=blue\nscale=5\nfuture.key=x=y\n", true, 5, false, 100},  // unknown keys skipped
        {"scale=8\nscale=1\n", true, 1, false, 100},                      // the last word counts
        {"scale=9\n", false, 0, false, 100},
        {"scale=-1\n", false, 0, false, 100},
        {"scale=2x\n", false, 0, false, 100},
        {"scale=\n", false, 0, false, 100},
        {"scale=99999999999999999999\n", false, 0, false, 100},
        {"effects_level=101\nscale=2\n", false, 0, false, 100},
        {"scale=2\nfullscreen=yes please\n", false, 0, false, 100},
        {"scale 2\n", false, 0, false, 100},  // not key=value
        {"=2\n", false, 0, false, 100},
        {"\x89PNG\r\n\x1a\n", false, 0, false, 100},
    };
    for (const Case& c : cases) {
        Settings s = Chosen();
        EXPECT_EQ(ParseSettings(c.text, s), c.ok) << c.text;
        EXPECT_EQ(s.scale, c.scale) << c.text;
        EXPECT_EQ(s.fullscreen, c.fullscreen) << c.text;
        EXPECT_EQ(s.effectsLevel, c.effects) << c.text;
        if (!c.ok) { EXPECT_EQ(s, Settings()) << c.text; }
    }
}

TEST(Settings, AMissingFileIsSilentADamagedOneSaysSoAndGivesTheDefaults) {
    TempDir dir;
    std::string warning = "x";
    EXPECT_EQ(LoadSettings(dir.path + "/none", warning), Settings());
    EXPECT_EQ(warning, "");

    struct Case {
        const char* name;
        std::string bytes;
    };
    const Case damaged[] = {
        {"bad value", "scale=3\nmuted=maybe\n"},
        {"nul byte", std::string("scale=3\n\0\n", 10)},
        {"too long", "scale=3\n" + std::string(5000, '#') + "\n"},
    };
    for (const Case& c : damaged) {
        std::string path = dir.path + "/settings";
        std::ofstream(path, std::ios::binary) << c.bytes;
        EXPECT_EQ(LoadSettings(path, warning), Settings()) << c.name;
        EXPECT_EQ(warning, path + " is damaged") << c.name;
    }
    std::string folder = dir.path + "/a-folder";
    mkdir(folder.c_str(), 0700);
    EXPECT_EQ(LoadSettings(folder, warning), Settings());
    EXPECT_NE(warning.find("cannot read " + folder), std::string::npos) << warning;
#ifndef _WIN32  // Windows keeps no FIFOs among the files: its named pipes have a namespace of their own
    std::string fifo = dir.path + "/fifo";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    EXPECT_EQ(LoadSettings(fifo, warning), Settings());  // returns at once, never waits for a writer
    EXPECT_NE(warning.find("cannot read"), std::string::npos) << warning;
#endif
}

TEST(Settings, SavingMakesPrivateFoldersAndReplacesTheFileWhole) {
    TempDir dir;
    std::string path = dir.path + "/config/tidebreaker/settings";
    ASSERT_TRUE(SaveSettings(path, Chosen()));
#ifndef _WIN32  // on Windows the folder is private by the profile's access rules, not by mode bits
    struct stat st;
    ASSERT_EQ(stat((dir.path + "/config/tidebreaker").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);
#endif
    std::string warning;
    EXPECT_EQ(LoadSettings(path, warning), Chosen());
    // A longer file before leaves nothing of itself behind, and whoever still reads the old file
    // reads it whole: the new one takes its place by a rename, never by rewriting it.
    std::ofstream(path) << std::string(3000, '#') << "\n";
    std::ifstream reader(path);
    const bool saved = SaveSettings(path, Settings());
#ifdef _WIN32
    // Windows replaces no file that a reader holds open without sharing its deletion, as this
    // one does: the save says it failed, and the old file stays whole.
    if (!saved) {
        EXPECT_EQ(ReadAll(path), std::string(3000, '#') + "\n");
        reader.close();
        ASSERT_TRUE(SaveSettings(path, Settings()));
    }
#else
    ASSERT_TRUE(saved);
#endif
    EXPECT_EQ(ReadAll(path), FormatSettings(Settings()));
    if (saved) {
        std::stringstream old;
        old << reader.rdbuf();
        EXPECT_EQ(old.str(), std::string(3000, '#') + "\n");
    }
    // No temporary file is left beside it.
    size_t files = 0;
    for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(dir.path + "/config/tidebreaker"))
        ++files;
    EXPECT_EQ(files, 1u);
}

// A later version's keys, and the player's own comments, outlive this version's saves unchanged.
TEST(Settings, LinesThisVersionDoesNotKnowAreKeptAsTheyAre) {
    TempDir dir;
    const std::string path = dir.path + "/settings";
    std::ofstream(path) << FormatSettings(Settings()) << "language=de\n# my own note\r\n  future.key = x=y \nscale=2\n";
    std::string warning;
    Settings s = LoadSettings(path, warning);
    ASSERT_EQ(warning, "");
    EXPECT_EQ(s.scale, 2);
    s.fullscreen = true;  // F11 in play
    ASSERT_TRUE(SaveSettings(path, s));
    ASSERT_TRUE(SaveSettings(path, LoadSettings(path, warning)));  // and again: nothing doubles
    Settings chosen;
    chosen.scale = 2;
    chosen.fullscreen = true;
    EXPECT_EQ(ReadAll(path), FormatSettings(chosen) + "language=de\n# my own note\n  future.key = x=y \n");
    EXPECT_EQ(LoadSettings(path, warning), s);
}

TEST(Settings, TheFileLivesInTheConfigFolder) {
#ifdef _WIN32
    GTEST_SKIP() << "Windows names its folders otherwise: tests/windows/folders_test.cpp";
#endif
    const char* oldConfig = std::getenv("XDG_CONFIG_HOME");
    std::string saved = oldConfig ? oldConfig : "";
    setenv("XDG_CONFIG_HOME", "/somewhere/config", 1);
    EXPECT_EQ(SettingsFile(), "/somewhere/config/tidebreaker/settings");
    setenv("XDG_CONFIG_HOME", "relative/is/ignored", 1);
    const char* home = std::getenv("HOME");
    if (home && home[0] == '/') { EXPECT_EQ(SettingsFile(), std::string(home) + "/.config/tidebreaker/settings"); }
    if (oldConfig) setenv("XDG_CONFIG_HOME", saved.c_str(), 1);
    else unsetenv("XDG_CONFIG_HOME");
}
