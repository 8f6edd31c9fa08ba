// The files recordings go into: the ones the game keeps by itself in the player's data folder (the
// last run, and each run in which a score entered the high-score table, the newest few), and the
// one --record names. Each is written under a name of its own and put in place only once whole,
// so a run that cannot start, or a full disk, never costs the recording that was there before.
#pragma once

#include <cstdio>
#include <string>

inline constexpr int kKeptHighScoreRecordings = 10;

// FOLDER/replays under the player's data folder, made private when missing; empty when there is none.
std::string RecordingsFolder();
// A file to record into, opened for writing (0600, closed on exec; a regular file, never through a
// link, without blocking), or null. `path` names it.
std::FILE* OpenRecordingFile(const std::string& path);
// Whether a recording could be put at `path` (its folder takes files; no folder, link or other
// non-file stands there), without touching it; false with the reason.
bool CanRecordInto(const std::string& path, std::string& error);
// Opens a new file beside `path` (.NAME-XXXXXX) to record into; `temporary` names it. Null on failure.
std::FILE* BeginRecordingInto(const std::string& path, std::string& temporary);
// After the run: a complete recording takes the place of `path`; an incomplete one is dropped and
// `path` stays as it was. False when the recording is not in place.
bool KeepRecordingInto(const std::string& path, const std::string& temporary, bool complete);
// Opens FOLDER/current.tbr for this run. A current.tbr left by a run that never ended is kept as
// unfinished.tbr first (an empty one is dropped).
std::FILE* BeginAutoRecording(const std::string& folder);
// After the run: a complete current.tbr becomes last.tbr and, when a score entered the table, is
// kept too as high-DATE-TIME.tbr; of those only the newest kKeptHighScoreRecordings stay. An
// incomplete one (a full disk) leaves last.tbr as it was and is kept as unfinished.tbr when it
// holds anything.
void KeepAutoRecording(const std::string& folder, bool scoresSaved, bool complete);
