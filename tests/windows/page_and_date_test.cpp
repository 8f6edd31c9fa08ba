// The page and the date on Windows: a page that cannot be shown says so (the game then names its
// file), and the date is the player's short date, whole letters within its 16 bytes.
#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "platform/os/os.hpp"

TEST(WindowsPage, APageThatCannotBeShownSaysSo) {
    std::string why;
    EXPECT_EQ(os::OpenPage("C:/no-such-folder-of-the-game/page/index.html", why), -1);
    EXPECT_FALSE(why.empty());
}

TEST(WindowsDate, TodayInTheShortFormatInWholeLetters) {
    const std::string date = os::ShortDateToday();
    ASSERT_FALSE(date.empty());
    EXPECT_LE(date.size(), 16u);
    EXPECT_GT(
        MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, date.data(), static_cast<int>(date.size()), nullptr, 0), 0);
    SYSTEMTIME today;
    GetLocalTime(&today);
    const std::string year = std::to_string(today.wYear % 100);
    EXPECT_NE(date.find(year.size() == 1 ? "0" + year : year), std::string::npos) << date;
}
