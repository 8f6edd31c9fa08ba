// The music companion: launched at each new game and steered through sound/setup.txt.
#include "audio/audio.hpp"
#include "platform/platform.hpp"
#include "state/game.hpp"

void SendMusicKeyword(Game& g, const std::string& keyword) {
    // One line: the keyword in double quotes, then CR LF. A failure leaves the music as it is.
    g.platform->WriteWholeFile(g.platform->DataDir() + "/sound/setup.txt", "\"" + keyword + "\"\r\n");
}

void StartMusicCompanion(Game& g) { g.platform->Launch(g.platform->DataDir() + "/sound/mp"); }
