// The game's page on Unix: xdg-open shows it in the player's browser.
#include <string>

#include "platform/os/os.hpp"

namespace os {

long OpenPage(const std::string& path, std::string& why) {
    // A browser's own complaints would fill the game's terminal; whether the page showed is told
    // by the opener's exit status alone.
    const long id = StartProgram("xdg-open", {path}, -1, true);
    if (id < 0) why = "cannot start xdg-open to show the game's page";
    return id;
}

}  // namespace os
