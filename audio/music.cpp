// The music companion: launched at each new game and steered through sound/setup.txt.
#include <cstdio>

#include "audio/audio.hpp"
#include "state/game.hpp"
#include "platform/platform.hpp"

void SendMusicKeyword(Game& g, const std::string& keyword) {
    // One line: the keyword in double quotes, then CR LF. A failure leaves the music as it is.
    std::string path = g.platform->DataDir() + "/sound/setup.txt";
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return;
    std::string line = "\"" + keyword + "\"\r\n";
    std::fwrite(line.data(), 1, line.size(), f);
    std::fclose(f);
}

void StartMusicCompanion(Game& g) { g.platform->Launch(g.platform->DataDir() + "/sound/mp"); }
