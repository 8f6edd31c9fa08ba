// The player's folders on Windows: settings under %APPDATA%, scores under %LOCALAPPDATA%, in the
// game's spelling (UTF-8, forward slashes); a relative value names no folder.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <string>

#include "platform/os/os.hpp"
#include "platform/posix/settings.hpp"

namespace {

// One table row: the two environment values to set, then the strings SettingsFile() and
// UserDataFolder(false) must return, where empty means the folder was refused.
struct Case {
    const wchar_t* appData;
    const wchar_t* localAppData;
    std::string settings;  // SettingsFile()
    std::string data;      // UserDataFolder(false)
};

}  // namespace

TEST(PlayerFolders, SettingsRoamAndScoresStayOnTheMachine) {
    // The second row checks that a trailing backslash adds no empty segment and that a UNC path
    // keeps its leading "//server".
    const Case cases[] = {
        {L"C:\\Users\\Zo\u00eb\\AppData\\Roaming", L"C:\\Users\\Zo\u00eb\\AppData\\Local",
         "C:/Users/Zoë/AppData/Roaming/tidebreaker/settings", "C:/Users/Zoë/AppData/Local/tidebreaker"},
        {L"D:\\\u5c71\u7530\\Roaming\\", L"\\\\server\\\u5c71\u7530\\Local", "D:/山田/Roaming/tidebreaker/settings",
         "//server/山田/Local/tidebreaker"},
        {L"relative\\Roaming", L"Local", "", ""},
    };
    // Saved first because _wputenv_s changes this process's environment for every later test; an
    // unset variable is saved as empty.
    const std::wstring oldApp = _wgetenv(L"APPDATA") ? _wgetenv(L"APPDATA") : L"";
    const std::wstring oldLocal = _wgetenv(L"LOCALAPPDATA") ? _wgetenv(L"LOCALAPPDATA") : L"";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.settings);
        _wputenv_s(L"APPDATA", c.appData);
        _wputenv_s(L"LOCALAPPDATA", c.localAppData);
        EXPECT_EQ(SettingsFile(), c.settings);
        EXPECT_EQ(UserDataFolder(false), c.data);
    }
    // The loop uses EXPECT, which does not return early, so this restore runs after every case.
    _wputenv_s(L"APPDATA", oldApp.c_str());
    _wputenv_s(L"LOCALAPPDATA", oldLocal.c_str());
}
