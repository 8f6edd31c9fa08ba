// The date in the player's locale on Unix: strftime's %x.
#include <clocale>
#include <ctime>
#include <string>

#include "platform/os/os.hpp"

namespace os {

std::string ShortDateToday() {
    std::setlocale(LC_TIME, "");
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char buf[64];
    size_t n = std::strftime(buf, sizeof buf, "%x", &local);
    std::string s(buf, n);
    if (s.size() > 16) s.resize(16);
    return s;
}

}  // namespace os
