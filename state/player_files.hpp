// Where the game keeps a file of its own: beside the program, unless that folder is not the
// player's.
#pragma once

#include <string>

class Platform;

// `dir`/`name`, as the game always kept it; but for an installed copy (not the player's folder),
// or a file that cannot be written in a folder that takes no new file, `name` in the player's own
// folder that `playersFolder` names, where there is one. The platform is asked in the same order
// every time, so a recorded run replays.
std::string BesideProgramOrPlayers(Platform& p, const std::string& dir, const std::string& name,
                                   std::string (Platform::*playersFolder)());
