// The date in the player's locale on Windows: the short date format of their regional settings.
#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include <string>

#include "platform/os/os.hpp"
#include "platform/os/windows/wide_text.hpp"

namespace os {

std::string ShortDateToday() {
    wchar_t date[80];
    if (GetDateFormatEx(LOCALE_NAME_USER_DEFAULT, DATE_SHORTDATE, nullptr, nullptr, date, 80, nullptr) == 0) return "";
    std::string s = Utf8(date);
    // At most 16 bytes, cut between letters, never inside one.
    if (s.size() > 16) {
        size_t end = 16;
        while (end > 0 && (static_cast<unsigned char>(s[end]) & 0xC0) == 0x80) --end;
        s.resize(end);
    }
    return s;
}

}  // namespace os
