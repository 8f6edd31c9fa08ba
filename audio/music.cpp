// The music companion: launched at each new game and steered through its keyword file.
#include "audio/audio.hpp"
#include "platform/platform.hpp"
#include "state/game.hpp"
#include "state/player_files.hpp"

// The keyword file belongs beside the companion, as the game always kept it. An installed copy is
// not the player's to write, though, and a copy in a read-only folder cannot be: then the file goes
// to the player's runtime folder. The choice is made once, so every keyword of a game and the
// companion that reads them meet in the same file.
std::string MusicKeywordFile(Game& g) {
    if (!g.keywordPath.empty()) return g.keywordPath;
    g.keywordPath = BesideProgramOrPlayers(*g.platform, g.platform->DataDir() + "/sound", "setup.txt",
                                           &Platform::UserRuntimeFolder);
    return g.keywordPath;
}

void SendMusicKeyword(Game& g, const std::string& keyword) {
    // One line: the keyword in double quotes, then CR LF. A failure leaves the music as it is.
    g.platform->WriteWholeFile(MusicKeywordFile(g), "\"" + keyword + "\"\r\n");
}

// The companion reads the file it is given; without an argument it would read setup.txt beside itself.
void StartMusicCompanion(Game& g) { g.platform->Launch(g.platform->DataDir() + "/sound/mp", MusicKeywordFile(g)); }
