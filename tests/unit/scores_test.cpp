// The high-score file byte for byte, the ranking, the code page, and saves and loads that go wrong.
#include <fcntl.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <string>
#include <vector>

#include "scores/scores.hpp"
#include "test_support.hpp"

namespace fs = std::filesystem;

namespace {

// A fresh folder for one test, removed afterwards.
struct TempDir {
    std::string path;
    TempDir() {
        std::string t = (fs::temp_directory_path() / "tb-scores-XXXXXX").generic_string();
        path = mkdtemp(t.data());
    }
    ~TempDir() {
        std::error_code ec;
        fs::remove_all(path, ec);
    }
    std::string operator/(const std::string& name) const { return path + "/" + name; }
};

std::string ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void WriteBytes(const std::string& path, const std::string& bytes) { std::ofstream(path, std::ios::binary) << bytes; }

// Places bytes at an offset of a file image: the file is spelled out here, never by the game's code.
void Put(std::string& file, size_t at, std::initializer_list<int> bytes) {
    for (int b : bytes) file[at++] = static_cast<char>(b);
}

std::vector<std::string> FilesIn(const std::string& dir) {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename().string());
    return names;
}

void SetEntry(Game& g, int k, const std::string& name, int32_t score, const std::string& date) {
    g.HighScores(k) = ScoreRec{name, score, date};
}

}  // namespace

TEST(HighScoreFile, LoadsAHandWrittenFile) {
    TempDir dir;
    std::string f(540, '\0');
    Put(f, 0, {3, 0, 'a', 'b', 'c'});                            // entry 1 name
    Put(f, 18, {0x39, 0x30, 0, 0});                              // 12345
    Put(f, 36, {8, 0, '1', '/', '2', '/', '2', '0', '2', '6'});  // date
    Put(f, 54, {3, 0, 'Z', 'o', 0xEB, 0xFF, 0xFF, 0xFF});        // "Zoë", padding is junk
    Put(f, 72, {0xF9, 0xFF, 0xFF, 0xFF, 0xAA, 0xBB});            // -7, padding is junk
    Put(f, 90, {0, 0, 'x', 'y'});                                // empty date over junk
    Put(f, 486, {16, 0, 'A', 'B', 'C', 'D', 'E', 'F', 'G', 'H', 'I', 'J', 'K', 'L', 'M', 'N', 'O', 'P'});
    Put(f, 504, {0xFF, 0xFF, 0xFF, 0x7F});  // entry 10: the largest score
    Put(f, 522, {2, 0, 0x80, '5'});         // "€5"
    WriteBytes(dir / "data.dat", f);

    TestGame t(dir.path);
    LoadHighScores(t.g());
    Game& g = t.g();
    EXPECT_EQ(g.HighScores(1).Name, "abc");
    EXPECT_EQ(g.HighScores(1).Score, 12345);
    EXPECT_EQ(g.HighScores(1).Date, "1/2/2026");
    EXPECT_EQ(g.HighScores(2).Name, "Zo\xC3\xAB");
    EXPECT_EQ(g.HighScores(2).Score, -7);
    EXPECT_EQ(g.HighScores(2).Date, "");
    for (int k = 3; k <= 9; ++k) {
        EXPECT_EQ(g.HighScores(k).Name, "") << k;
        EXPECT_EQ(g.HighScores(k).Score, 0) << k;
    }
    EXPECT_EQ(g.HighScores(10).Name, "ABCDEFGHIJKLMNOP");
    EXPECT_EQ(g.HighScores(10).Score, 2147483647);
    EXPECT_EQ(g.HighScores(10).Date,
              "\xE2\x82\xAC"
              "5");
}

TEST(HighScoreFile, SavesTheExactBytes) {
    TempDir dir;
    TestGame t(dir.path);
    Game& g = t.g();
    SetEntry(g, 1, "abc", 12345, "1/2/2026");
    SetEntry(g, 2, "\xC3\xA9\xE2\x82\xAC", -2, "");          // "é€"
    SetEntry(g, 3, "x\xE6\x97\xA5", 1, "16-byte-date-txt");  // "x日": no such character
    SetEntry(g, 4, "seventeen-bytes!!", 9, "d");             // too long: record left zero
    SaveHighScores(g);

    std::string want(540, '\0');
    Put(want, 0, {3, 0, 'a', 'b', 'c'});
    Put(want, 18, {0x39, 0x30, 0, 0});
    Put(want, 36, {8, 0, '1', '/', '2', '/', '2', '0', '2', '6'});
    Put(want, 54, {2, 0, 0xE9, 0x80});
    Put(want, 72, {0xFE, 0xFF, 0xFF, 0xFF});
    Put(want, 108, {2, 0, 'x', '?'});
    Put(want, 126, {1, 0, 0, 0});
    Put(want, 144, {16, 0, '1', '6', '-', 'b', 'y', 't', 'e', '-', 'd', 'a', 't', 'e', '-', 't', 'x', 't'});
    Put(want, 180, {9, 0, 0, 0});
    Put(want, 198, {1, 0, 'd'});
    EXPECT_EQ(ReadBytes(dir / "data.dat"), want);
    // The table in memory keeps the name the file could not.
    EXPECT_EQ(g.HighScores(4).Name, "seventeen-bytes!!");
}

TEST(HighScoreFile, AFullTableComesBackAsSaved) {
    TempDir dir;
    TestGame a(dir.path);
    const std::string names[10] = {
        "0123456789abcdef", "\xC3\xA9t\xC3\xA9", " ", "\xE2\x82\xAC", "b", "Ann Marie", "z", "q", "r", "last"};
    for (int k = 1; k <= 10; ++k)
        SetEntry(a.g(), k, names[k - 1], 2147483647 - k * 1000, "2026-12-1" + std::to_string(k));
    SaveHighScores(a.g());

    TestGame b(dir.path);
    LoadHighScores(b.g());
    for (int k = 1; k <= 10; ++k) {
        EXPECT_EQ(b.g().HighScores(k).Name, a.g().HighScores(k).Name) << k;
        EXPECT_EQ(b.g().HighScores(k).Score, a.g().HighScores(k).Score) << k;
        EXPECT_EQ(b.g().HighScores(k).Date, a.g().HighScores(k).Date) << k;
    }
}

TEST(HighScoreFile, AMissingFileIsCreatedEmptyAndGivesAnEmptyTable) {
    TempDir dir;
    TestGame t(dir.path);
    SetEntry(t.g(), 1, "stale", 5, "x");
    LoadHighScores(t.g());
    EXPECT_TRUE(fs::is_regular_file(dir / "data.dat"));
    EXPECT_EQ(fs::file_size(dir / "data.dat"), 0u);
    for (int k = 1; k <= 10; ++k) {
        EXPECT_EQ(t.g().HighScores(k).Name, "");
        EXPECT_EQ(t.g().HighScores(k).Score, 0);
        EXPECT_EQ(t.g().HighScores(k).Date, "");
    }
}

// Scores of the table before, the new score, and the place it takes (0: it does not enter).
struct RankCase {
    const char* what;
    std::vector<int32_t> before;
    int32_t score;
    int place;
};

TEST(HighScoreRanking, PlacesAScoreOrLeavesEverythingAlone) {
    const std::vector<int32_t> full = {1000, 900, 800, 700, 600, 500, 400, 300, 200, 100};
    const RankCase cases[] = {
        {"0 never enters, even an empty table", {}, 0, 0},
        {"the first score enters an empty table at 1", {}, 1, 1},
        {"a tie with the first ranks below it", {500, 300}, 500, 2},
        {"a tie with the last ranks below it", {500, 300}, 300, 3},
        {"a tie with the tenth does not enter a full table", full, 100, 0},
        {"a lower score does not enter a full table", full, 50, 0},
        {"a new best pushes all down and drops the tenth", full, 5000, 1},
        {"just above the tenth replaces it", full, 150, 10},
    };
    for (const RankCase& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        TestGame t(dir.path);
        Game& g = t.g();
        for (size_t k = 0; k < c.before.size(); ++k) {
            int idx = static_cast<int>(k) + 1;
            SetEntry(g, idx, "n" + std::to_string(idx), c.before[k], "d" + std::to_string(idx));
        }
        SaveHighScores(g);
        // An old modification time, so that any rewrite would show.
        const std::string file = dir / "data.dat";
        timespec old[2] = {{1000000000, 0}, {1000000000, 0}};
        ASSERT_EQ(utimensat(AT_FDCWD, file.c_str(), old, 0), 0);
        std::string bytesBefore = ReadBytes(file);

        g.Score = c.score;
        g.PlayerName = "me";
        InsertHighScore(g);

        struct stat st;
        ASSERT_EQ(stat(file.c_str(), &st), 0);
        if (c.place == 0) {
            EXPECT_EQ(ReadBytes(file), bytesBefore);
            EXPECT_EQ(st.st_mtim.tv_sec, 1000000000);
            EXPECT_EQ(g.high.Visible, kFalse);
            EXPECT_FALSE(t.sim->highShown);
            continue;
        }
        std::vector<int32_t> want = c.before;
        want.resize(10, 0);
        want.insert(want.begin() + (c.place - 1), c.score);
        want.resize(10);
        TestGame reread(dir.path);
        LoadHighScores(reread.g());
        for (int k = 1; k <= 10; ++k) {
            EXPECT_EQ(g.HighScores(k).Score, want[static_cast<size_t>(k - 1)]) << k;
            EXPECT_EQ(reread.g().HighScores(k).Score, want[static_cast<size_t>(k - 1)]) << k;
        }
        EXPECT_EQ(g.HighScores(c.place).Name, "me");
        EXPECT_EQ(g.HighScores(c.place).Date, t.sim->date);
        // The entry that was at this place moved down with its own name and date.
        if (c.place < 10 && static_cast<size_t>(c.place) <= c.before.size()) {
            EXPECT_EQ(g.HighScores(c.place + 1).Name, "n" + std::to_string(c.place));
            EXPECT_EQ(g.HighScores(c.place + 1).Date, "d" + std::to_string(c.place));
        }
        EXPECT_EQ(g.high.Visible, kTrue);
        EXPECT_TRUE(t.sim->highShown);
        EXPECT_TRUE(t.sim->highOwned);
    }
}

TEST(HighScoreCodePage, ConvertsBothWays) {
    const struct {
        const char* what;
        std::string utf8, cp1252;
    } toFile[] = {
        {"ascii", "Ann 7", "Ann 7"},
        {"latin letter", "\xC3\xA9", "\xE9"},
        {"euro sign, from the 0x80 row", "\xE2\x82\xAC", "\x80"},
        {"outside the code page", "\xE6\x97\xA5", "?"},
        {"a C1 control the code page lacks", "\xC2\x81", "?"},
        {"a stray byte",
         "a\xFF"
         "b",
         "a?b"},
        {"a cut sequence",
         "\xE2\x82"
         "a",
         "??a"},
        {"an overlong NUL", "\xC0\x80", "??"},
    };
    for (const auto& c : toFile) EXPECT_EQ(Utf8ToCp1252(c.utf8), c.cp1252) << c.what;

    const struct {
        const char* what;
        std::string cp1252, utf8;
    } fromFile[] = {
        {"latin letter", "\xE9", "\xC3\xA9"},
        {"euro sign", "\x80", "\xE2\x82\xAC"},
        {"a hole in the code page", "\x81", "?"},
        {"no-break space", "\xA0", "\xC2\xA0"},
    };
    for (const auto& c : fromFile) EXPECT_EQ(Cp1252ToUtf8(c.cp1252), c.utf8) << c.what;
}

// The name box takes what the file keeps as it is: 16 bytes of Windows-1252.
TEST(HighScoreCodePage, NameFitsRecordCountsFileBytesOfTheCodePage) {
    const struct {
        std::string name;
        bool fits;
    } cases[] = {
        {std::string(16, 'a'), true},
        {std::string(17, 'a'), false},
        {std::string(15, 'a') + "\xC3\xA9", true},      // é is one byte in the file
        {std::string(15, 'a') + "\xE2\x82\xAC", true},  // so is €, from the 0x80 row
        {std::string(16, 'a') + "\xE2\x82\xAC", false},
        {"a?", true},                   // a question mark typed is one kept
        {"\xE6\x97\xA5", false},        // CJK would come back as '?'
        {"ok\xF0\x9F\x98\x80", false},  // so would an emoji
        {"\xC2\x81", false},            // a C1 control the code page lacks
    };
    for (const auto& c : cases) EXPECT_EQ(NameFitsRecord(c.name), c.fits) << c.name;
}

// The save must not lose the previous table when its last step, the rename, fails.
TEST(HighScoreSaveFaults, AFailedRenameLeavesTheOldFileAndNoLeftovers) {
    TempDir dir;
    fs::create_directory(dir / "data.dat");
    WriteBytes(dir / "data.dat/keep", "x");
    TestGame t(dir.path);
    Game& g = t.g();
    LoadHighScores(g);
    g.Score = 40;
    g.PlayerName = "ann";
    InsertHighScore(g);
    EXPECT_EQ(ReadBytes(dir / "data.dat/keep"), "x");
    EXPECT_EQ(FilesIn(dir.path), std::vector<std::string>{"data.dat"});
    EXPECT_EQ(g.HighScores(1).Name, "ann");  // the table in memory is up to date regardless
    EXPECT_EQ(g.high.Visible, kTrue);
}

// A save that cannot write the whole new table (disk full, file size limit) keeps the old one.
TEST(HighScoreSaveFaults, AFailedWriteLeavesTheOldTableIntact) {
#ifdef _WIN32
    GTEST_SKIP() << "Windows has no file size limit to fail a write half way, nor fork to set one in a child "
                    "of its own; AFailedRenameLeavesTheOldFileAndNoLeftovers fails the save there";
#else
    TempDir dir;
    TestGame t(dir.path);
    Game& g = t.g();
    SetEntry(g, 1, "old", 77, "then");
    SaveHighScores(g);
    const std::string before = ReadBytes(dir / "data.dat");
    ASSERT_EQ(before.size(), 540u);

    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        // Files may grow to 100 bytes only: the temporary file's write fails half way.
        std::signal(SIGXFSZ, SIG_IGN);
        rlimit lim{100, 100};
        setrlimit(RLIMIT_FSIZE, &lim);
        g.Score = 500;
        g.PlayerName = "new";
        InsertHighScore(g);
        // The window shows the new entry, and says that it is not on disk.
        _exit(g.high.Visible && g.high.lblNotSaved.Visible && g.high.lblNotSaved.Caption == "This score was not saved!"
                  ? 0
                  : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the high-score window did not say that the score was not saved";
    EXPECT_EQ(ReadBytes(dir / "data.dat"), before);
    EXPECT_EQ(FilesIn(dir.path), std::vector<std::string>{"data.dat"});
#endif
}

// A program folder that cannot hold files at all (here it lies under a regular file, which even
// root cannot write into) sends the table to the user's data folder, and loading finds it there.
TEST(HighScoreSaveFaults, AnUnwritableProgramFolderUsesTheUserDataFolder) {
    TempDir dir;
    WriteBytes(dir / "plain", "not a folder");
    {
        ScopedEnv data(kDataHomeVariable, (dir / "xdg").c_str());
        TestGame t(dir / "plain/game");
        Game& g = t.g();
        LoadHighScores(g);
        EXPECT_EQ(HighScoreFile(g), dir / "xdg/tidebreaker/data.dat");
        g.Score = 12;
        g.PlayerName = "ann";
        InsertHighScore(g);
        EXPECT_EQ(fs::file_size(dir / "xdg/tidebreaker/data.dat"), 540u);

        TestGame again(dir / "plain/game");
        LoadHighScores(again.g());
        EXPECT_EQ(again.g().HighScores(1).Name, "ann");
        EXPECT_EQ(again.g().HighScores(1).Score, 12);
    }
}

// An installed copy is not the player's folder, even where the player (root, or the owner of a
// home-made install) could write it: the table lives in the user's data folder.
TEST(HighScoreSaveFaults, AnInstalledCopyKeepsTheTableInTheUserDataFolder) {
    TempDir dir;
    fs::create_directories(dir / "game");
    WriteBytes(dir / "game/installed", "installed\n");
    {
        ScopedEnv data(kDataHomeVariable, (dir / "xdg").c_str());
        TestGame t(dir / "game");
        Game& g = t.g();
        LoadHighScores(g);
        g.Score = 12;
        g.PlayerName = "ann";
        InsertHighScore(g);
        EXPECT_EQ(HighScoreFile(g), dir / "xdg/tidebreaker/data.dat");
        EXPECT_EQ(fs::file_size(dir / "xdg/tidebreaker/data.dat"), 540u);
        EXPECT_EQ(FilesIn(dir / "game"), std::vector<std::string>{"installed"});
    }
}

TEST(HighScoreLoadFaults, DamagedFilesLoadIntoAUsableTable) {
    std::string random(1000, '\0');
    uint32_t x = 12345;
    for (char& c : random) {
        x = x * 1103515245u + 12345u;
        c = static_cast<char>(x >> 24);
    }
    std::string longLengths(540, '\0');
    for (int r = 0; r < 30; ++r) Put(longLengths, static_cast<size_t>(r) * 18, {17 + r, 0, 'a', 'b'});
    std::string lastCut(540 - 1, '\0');
    Put(lastCut, 0, {1, 0, 'a'});
    Put(lastCut, 522, {1, 0, 'z'});  // the tenth date's record is one byte short

    // What entry 1 and the tenth date read as; random bytes only have to load into fitting texts.
    const struct {
        const char* what;
        std::string bytes;
        bool known;
        std::string name1;
        int32_t score1;
    } cases[] = {
        {"seven bytes",
         "\x03\x00"
         "abcde",
         true, "", 0},
        {"every length above 16", longLengths, true, "", 18 + ('a' << 16) + ('b' << 24)},
        {"the last record cut short", lastCut, true, "a", 0},
        {"random bytes", random, false, "", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        WriteBytes(dir / "data.dat", c.bytes);
        TestGame t(dir.path);
        Game& g = t.g();
        LoadHighScores(g);
        for (int k = 1; k <= 10; ++k) {
            EXPECT_TRUE(NameFitsRecord(g.HighScores(k).Name)) << k;
            EXPECT_TRUE(NameFitsRecord(g.HighScores(k).Date)) << k;
        }
        if (c.known) {
            EXPECT_EQ(g.HighScores(1).Name, c.name1);
            EXPECT_EQ(g.HighScores(1).Score, c.score1);
            EXPECT_EQ(g.HighScores(10).Date, "");
        }
    }
}

// A data.dat that is there but cannot be read may hold the player's table: the game plays on with a
// table in memory, says once that scores cannot be kept, and leaves the file exactly as it is. Root
// reads a mode-200 file, and so keeps its scores there as usual.
TEST(HighScoreLoadFaults, AFileThatCannotBeReadIsNeverOverwritten) {
    std::string table;
    {
        TempDir made;
        TestGame t(made.path);
        SetEntry(t.g(), 1, "old", 77, "then");
        SaveHighScores(t.g());
        table = ReadBytes(made / "data.dat");
    }
#ifdef _WIN32
    // Windows lets its owner read any file, and its links need rights a player lacks: a folder it is.
    for (const char* kind : {"folder"}) {
#else
    for (const char* kind : {"unreadable", "folder", "link"}) {
#endif
        SCOPED_TRACE(kind);
        TempDir dir;
        const std::string path = dir / "data.dat", other = dir / "other.dat";
        if (std::string(kind) == "unreadable") {
            WriteBytes(path, table);
            chmod(path.c_str(), 0200);
        } else if (std::string(kind) == "folder") {
            fs::create_directory(path);
        } else {
            WriteBytes(other, table);
            fs::create_symlink(other, path);
        }
        const bool readable = std::string(kind) == "unreadable" && access(path.c_str(), R_OK) == 0;
        TestGame t(dir.path);
        Game& g = t.g();
        testing::internal::CaptureStderr();
        LoadHighScores(g);
        LoadHighScores(g);  // the next game's start
        const std::string said = testing::internal::GetCapturedStderr();
        g.Score = 500;
        g.PlayerName = "new";
        InsertHighScore(g);
        EXPECT_EQ(g.HighScores(1).Name, "new");  // the table in memory is up to date regardless
        EXPECT_EQ(g.high.Visible, kTrue);
        chmod(path.c_str(), 0600);
        if (readable) {
            TestGame again(dir.path);
            LoadHighScores(again.g());
            EXPECT_EQ(again.g().HighScores(1).Name, "new");
            EXPECT_EQ(again.g().HighScores(2).Name, "old");
            EXPECT_EQ(g.high.lblNotSaved.Visible, kFalse);
            continue;
        }
        EXPECT_EQ(g.high.lblNotSaved.Visible, kTrue);
        EXPECT_EQ(g.high.lblNotSaved.Caption, "Scores cannot be kept!");
        EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
        EXPECT_NE(said.find(path), std::string::npos) << said;
        if (std::string(kind) == "unreadable") { EXPECT_EQ(ReadBytes(path), table); }
        if (std::string(kind) == "folder") { EXPECT_TRUE(fs::is_empty(path)); }
        if (std::string(kind) == "link") {
            EXPECT_TRUE(fs::is_symlink(path));
            EXPECT_EQ(ReadBytes(other), table);
        }
        EXPECT_EQ(FilesIn(dir.path).size(), std::string(kind) == "link" ? 2u : 1u);  // no temporary file left
    }
}

// A data.dat that is no file at all must neither hang the start nor break the table.
TEST(HighScoreLoadFaults, SomethingOtherThanAFileGivesAnEmptyTable) {
#ifdef _WIN32
    for (bool fifo : {false}) {  // Windows keeps no FIFOs among the files
#else
    for (bool fifo : {true, false}) {
#endif
        TempDir dir;
        const std::string path = dir / "data.dat";
        if (fifo) {
            ASSERT_EQ(mkfifo(path.c_str(), 0644), 0);
        } else fs::create_directory(path);
        TestGame t(dir.path);
        SetEntry(t.g(), 1, "stale", 5, "x");
        LoadHighScores(t.g());
        EXPECT_EQ(t.g().HighScores(1).Name, "") << fifo;
        EXPECT_EQ(t.g().HighScores(1).Score, 0) << fifo;
    }
}
