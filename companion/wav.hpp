// Writing, reading and measuring 16-bit PCM wave files.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace synth {

// Samples in [-1, 1] as a 16-bit mono WAV; false when the file cannot be written.
bool WriteWav(const std::string& path, const std::vector<float>& samples, int rate);
// Reads a 16-bit PCM WAV of one or two channels (the first channel) as samples in [-1, 1]; false
// when it is not such a file.
bool ReadWav(const std::string& path, std::vector<float>& samples, int& rate);
// The 16-bit values the samples become in a file (rounded, clamped).
std::vector<int16_t> ToPcm16(const std::vector<float>& samples);

}  // namespace synth
