// The recordings the game keeps by itself in the player's data folder: the last run, and each run
// in which a score entered the high-score table (the newest few).
#pragma once

#include <cstdio>
#include <string>

inline constexpr int kKeptHighScoreRecordings = 10;

// FOLDER/replays under the player's data folder, made private when missing; empty when there is none.
std::string RecordingsFolder();
// A file to record into, opened for writing (0600, closed on exec), or null. `path` names it.
std::FILE* OpenRecordingFile(const std::string& path);
// Opens FOLDER/current.tbr for this run. A current.tbr left by a run that never ended is kept as
// unfinished.tbr first.
std::FILE* BeginAutoRecording(const std::string& folder);
// After the run: current.tbr becomes last.tbr and, when a score entered the table, is kept too as
// high-DATE-TIME.tbr; of those only the newest kKeptHighScoreRecordings stay.
void KeepAutoRecording(const std::string& folder, bool scoresSaved);
