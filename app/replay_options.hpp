// The game's recording options, kept apart so they join whatever else the command line takes.
#pragma once

#include <string>

class SdlPlatform;

struct ReplayOptions {
    std::string record;  // --record FILE: this run into FILE instead of the player's recordings
    std::string replay;  // --replay FILE: show FILE in the window instead of playing
};

// Takes --record FILE or --replay FILE at argv[i] (moving i past FILE): 1 taken, 0 not one of
// these, -1 wrong (then `error` says why).
int TakeReplayOption(int argc, char** argv, int& i, ReplayOptions& options, std::string& error);
// The lines --help shows for them, naming where the game keeps its own recordings.
std::string ReplayHelp();
// Plays the game, recorded, or shows a recording, on the opened platform; the program's status.
int PlayOrReplay(SdlPlatform& platform, const ReplayOptions& options);
// Checks the options before any window opens (the recording readable, the file writable); false
// with the reason otherwise.
bool PrepareReplayOptions(const ReplayOptions& options, std::string& error);
