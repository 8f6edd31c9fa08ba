// The game's files on Windows: the safe replace works while the game (or a second game) reads the
// file, says so when another program holds it without letting go, in folders with any letters;
// devices, folders and links under the game's names are refused; stale temporaries go.
#define WIN32_LEAN_AND_MEAN
#include <windows.h>
#undef ReplaceFile

#include <fcntl.h>
#include <gtest/gtest.h>
#include <io.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/os/os.hpp"
#include "platform/os/windows/wide_text.hpp"

namespace {

// A fresh folder under the temporary one whose name is not in any ANSI code page, removed after.
struct WideTempDir {
    static inline int made = 0;
    std::string path;
    WideTempDir() {
        wchar_t base[MAX_PATH + 1];
        GetTempPathW(MAX_PATH + 1, base);
        path = Utf8(base) + "tb-win-Zo\xc3\xab \xe5\xb1\xb1\xe7\x94\xb0-" + std::to_string(GetCurrentProcessId()) +
               "-" + std::to_string(GetTickCount64()) + "-" + std::to_string(made++);
        for (char& c : path)
            if (c == '\\') c = '/';
        EXPECT_TRUE(CreateDirectoryW(Wide(path).c_str(), nullptr));
    }
    ~WideTempDir() {
        WIN32_FIND_DATAW found;
        HANDLE search = FindFirstFileW(Wide(path + "/*").c_str(), &found);
        if (search != INVALID_HANDLE_VALUE) {
            do {
                const std::wstring name = found.cFileName;
                if (name == L"." || name == L"..") continue;
                const std::wstring full = Wide(path) + L"/" + name;
                if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) RemoveDirectoryW(full.c_str());
                else DeleteFileW(full.c_str());
            } while (FindNextFileW(search, &found));
            FindClose(search);
        }
        RemoveDirectoryW(Wide(path).c_str());
    }
    std::string operator/(const std::string& name) const { return path + "/" + name; }
};

std::string Read(const std::string& path) {
    std::string bytes;
    std::string why;
    EXPECT_TRUE(ReadOrCreateFile(path, bytes, 4096, &why)) << path << ": " << why;
    return bytes;
}

// What a handle reads from its file's start.
std::string ReadHandle(HANDLE h) {
    SetFilePointer(h, 0, nullptr, FILE_BEGIN);
    char buf[256];
    DWORD n = 0;
    ReadFile(h, buf, sizeof buf, &n, nullptr);
    return std::string(buf, n);
}

std::vector<std::string> Entries(const std::string& dir) {
    std::vector<std::string> names;
    WIN32_FIND_DATAW found;
    HANDLE search = FindFirstFileW(Wide(dir + "/*").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) return names;
    do {
        const std::string name = Utf8(found.cFileName);
        if (name != "." && name != "..") names.push_back(name);
    } while (FindNextFileW(search, &found));
    FindClose(search);
    return names;
}

}  // namespace

// data.dat replaced while the game's own reader (or a second game's) has it open: the reader keeps
// the old table whole and the file holds the new one. A program that opened it without sharing its
// deletion (an editor, a virus scanner) keeps it: the replace says it failed, and nothing is lost.
TEST(WindowsFiles, TheSafeReplaceWorksUnderReadersAndSaysWhenItCannot) {
    WideTempDir dir;
    const std::string path = dir / "data.dat";
    ASSERT_TRUE(WriteWholeFile(path, "old table"));
    EXPECT_EQ(Read(path), "old table");

    const int reader = OpenRegular(path, O_RDONLY);
    ASSERT_GE(reader, 0);
    std::string why;
    EXPECT_TRUE(ReplaceFile(path, "new table", &why)) << why;
    EXPECT_EQ(ReadHandle(reinterpret_cast<HANDLE>(_get_osfhandle(reader))), "old table");
    _close(reader);
    EXPECT_EQ(Read(path), "new table");
    EXPECT_TRUE(ReplaceFile(path, "a table over none", &why)) << why;  // replaced again once let go

    HANDLE held = CreateFileW(Wide(path).c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    why.clear();
    EXPECT_FALSE(ReplaceFile(path, "lost table", &why));
    EXPECT_FALSE(why.empty());
    EXPECT_EQ(ReadHandle(held), "a table over none");
    CloseHandle(held);
    EXPECT_EQ(Read(path), "a table over none");
    EXPECT_EQ(Entries(dir.path), std::vector<std::string>{"data.dat"});  // no temporary left behind

    // A first save makes the file; it lands under its own name, letters and all.
    EXPECT_TRUE(ReplaceFile(dir / "s\xc3\xa9ttings", "scale=2\n", &why)) << why;
    EXPECT_NE(GetFileAttributesW((Wide(dir.path) + L"/s\u00e9ttings").c_str()), INVALID_FILE_ATTRIBUTES);
}

// Nothing but a regular file on a disk is opened under the game's names: a device (CON, NUL), a
// folder or a link is refused at once, and nothing is written through it.
TEST(WindowsFiles, DevicesFoldersAndLinksAreRefused) {
    WideTempDir dir;
    CreateDirectoryW(Wide(dir / "a-folder").c_str(), nullptr);
    for (const std::string& path : {std::string("NUL"), std::string("CON"), dir / "a-folder"}) {
        SCOPED_TRACE(path);
        std::string why, bytes;
        EXPECT_EQ(OpenRegular(path, O_RDONLY, 0, &why), -1);
        EXPECT_FALSE(ReadOrCreateFile(path, bytes, 64, &why));
        EXPECT_FALSE(why.empty());
        EXPECT_FALSE(WriteWholeFile(path, "table"));
        EXPECT_FALSE(FileWritable(path));
    }
    EXPECT_FALSE(RegularFileExists(dir / "a-folder"));

    ASSERT_TRUE(WriteWholeFile(dir / "notes.txt", "the player's own notes"));
    if (!CreateSymbolicLinkW(Wide(dir / "data.dat").c_str(), Wide(dir / "notes.txt").c_str(), 0x2))
        GTEST_SKIP() << "this system makes no symbolic links (error " << GetLastError() << ")";
    // wine makes the link, but does not show it as one (nor as anything at all).
    const DWORD a = GetFileAttributesW(Wide(dir / "data.dat").c_str());
    if (a == INVALID_FILE_ATTRIBUTES || !(a & FILE_ATTRIBUTE_REPARSE_POINT))
        GTEST_SKIP() << "this system's symbolic links are not reparse points";
    std::string why;
    EXPECT_EQ(OpenRegular(dir / "data.dat", O_WRONLY, 0, &why), -1);
    EXPECT_EQ(why, "a link, which the game does not follow");
    EXPECT_FALSE(WriteWholeFile(dir / "data.dat", "table"));
    EXPECT_EQ(Read(dir / "notes.txt"), "the player's own notes");
}

// The temporaries of saves killed half way go at the next start; a save's of this run, a folder
// of that name and other files stay.
TEST(WindowsFiles, StaleTemporariesOfEarlierRunsGo) {
    WideTempDir dir;
    const std::string path = dir / "data.dat";
    ASSERT_TRUE(WriteWholeFile(path, "table"));
    for (const char* name : {".data.dat-Ab3xY9", ".data.dat-fresh1", ".data.dat-toolong7", ".other.dat-Ab3xY9"})
        ASSERT_TRUE(WriteWholeFile(dir / name, "half a table"));
    CreateDirectoryW(Wide(dir / ".data.dat-folder").c_str(), nullptr);
    // Written an hour ago: before this run began.
    for (const char* name : {".data.dat-Ab3xY9", ".data.dat-toolong7", ".other.dat-Ab3xY9", ".data.dat-folder"}) {
        HANDLE h = CreateFileW(Wide(dir / name).c_str(), FILE_WRITE_ATTRIBUTES, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                               FILE_FLAG_BACKUP_SEMANTICS, nullptr);
        ASSERT_NE(h, INVALID_HANDLE_VALUE) << name;
        FILETIME now;
        GetSystemTimeAsFileTime(&now);
        ULARGE_INTEGER t{{now.dwLowDateTime, now.dwHighDateTime}};
        t.QuadPart -= 3600ULL * 10000000ULL;
        const FILETIME then{t.LowPart, t.HighPart};
        SetFileTime(h, nullptr, nullptr, &then);
        CloseHandle(h);
    }
    RemoveStaleTemporaries(path);
    std::vector<std::string> left = Entries(dir.path);
    std::sort(left.begin(), left.end());
    EXPECT_EQ(left, (std::vector<std::string>{".data.dat-folder", ".data.dat-fresh1", ".data.dat-toolong7",
                                              ".other.dat-Ab3xY9", "data.dat"}));
}

// One companion per folder of keyword files, however the folder is spelled; another folder's
// companion plays too.
TEST(WindowsFiles, OneCompanionPerFolder) {
    WideTempDir dir, other;
    EXPECT_TRUE(os::TakeFolderLock(dir.path));
    std::wstring spelled = Wide(dir.path + "/");  // backslashes and capitals, as Windows takes it too
    for (wchar_t& c : spelled)
        if (c == L'/') c = L'\\';
    CharUpperBuffW(spelled.data(), static_cast<DWORD>(spelled.size()));
    EXPECT_FALSE(os::TakeFolderLock(Utf8(spelled.c_str())));
    EXPECT_FALSE(os::TakeFolderLock(dir.path));
    EXPECT_TRUE(os::TakeFolderLock(other.path));
}
