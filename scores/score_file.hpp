// The file operations under data.dat: where it lives, reading it, and replacing it safely.
#pragma once

#include <cstddef>
#include <string>

// Reads at most `max` bytes of the regular file at `path` into `bytes`, creating the file empty
// when it is missing. False when it cannot be opened or read (then `bytes` is empty).
bool ReadOrCreateFile(const std::string& path, std::string& bytes, size_t max);

// Puts `bytes` in place of the file at `path`. The new content goes to a temporary file in the
// same folder, is flushed to disk and then renamed over the old one, so a failure at any step
// leaves the previous file as it was. Where the folder takes no new files but the file itself can
// be written, it is rewritten in place. Every failure is silent.
void ReplaceFile(const std::string& path, const std::string& bytes);
