// Writing and reading 16-bit PCM wave files.
#include "companion/wav.hpp"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>

namespace synth {

namespace {

// Little-endian with the low byte first, as RIFF needs; only the low 16 bits of v are written.
void Put16(std::vector<uint8_t>& b, uint32_t v) {
    b.push_back(static_cast<uint8_t>(v & 0xFF));
    b.push_back(static_cast<uint8_t>((v >> 8) & 0xFF));
}
// Low half first, so 0x12345678 is stored as 78 56 34 12.
void Put32(std::vector<uint8_t>& b, uint32_t v) {
    Put16(b, v & 0xFFFF);
    Put16(b, v >> 16);
}
// Copies exactly four characters, with no terminator.
void PutTag(std::vector<uint8_t>& b, const char* tag) { b.insert(b.end(), tag, tag + 4); }

}  // namespace

std::vector<int16_t> ToPcm16(const std::vector<float>& samples) {
    std::vector<int16_t> pcm(samples.size());
    for (size_t i = 0; i < samples.size(); ++i) {
        long v = std::lround(static_cast<double>(samples[i]) * 32767.0);
        pcm[i] = static_cast<int16_t>(v > 32767 ? 32767 : v < -32767 ? -32767 : v);
    }
    return pcm;
}

bool WriteWav(const std::string& path, const std::vector<float>& samples, int rate) {
    std::vector<int16_t> pcm = ToPcm16(samples);
    uint32_t dataBytes = static_cast<uint32_t>(pcm.size() * 2);
    std::vector<uint8_t> b;
    b.reserve(44 + dataBytes);
    PutTag(b, "RIFF");
    // The RIFF size counts everything after its first eight bytes: the 44-byte header less 8 is
    // 36, plus the samples.
    Put32(b, 36 + dataBytes);
    PutTag(b, "WAVE");
    PutTag(b, "fmt ");
    Put32(b, 16);
    Put16(b, 1);  // PCM
    Put16(b, 1);  // mono
    Put32(b, static_cast<uint32_t>(rate));
    // Byte rate, then block align: each mono frame is one 2-byte sample.
    Put32(b, static_cast<uint32_t>(rate) * 2);
    Put16(b, 2);
    Put16(b, 16);
    PutTag(b, "data");
    Put32(b, dataBytes);
    // The cast keeps the two's-complement bits, so -1 is written as FF FF.
    for (int16_t v : pcm) Put16(b, static_cast<uint16_t>(v));
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    bool ok = std::fwrite(b.data(), 1, b.size(), f) == b.size();
    // A failed fclose also counts as failure, since buffered bytes may only be flushed then.
    return std::fclose(f) == 0 && ok;
}

bool ReadWav(const std::string& path, std::vector<float>& samples, int& rate) {
    std::ifstream f(path, std::ios::binary);
    // A file that cannot be opened gives an empty buffer, which the size test below refuses.
    std::vector<uint8_t> b((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    auto get16 = [&](size_t at) { return static_cast<uint32_t>(b[at] | (b[at + 1] << 8)); };
    auto get32 = [&](size_t at) { return get16(at) | (get16(at + 2) << 16); };
    if (b.size() < 12 || std::memcmp(b.data(), "RIFF", 4) != 0 || std::memcmp(b.data() + 8, "WAVE", 4) != 0)
        return false;
    int channels = 0, bits = 0;
    // Walks the chunks after the 12-byte RIFF header; a data chunk met before any fmt chunk fails
    // because bits is still 0.
    for (size_t at = 12; at + 8 <= b.size();) {
        uint32_t size = get32(at + 4);
        size_t body = at + 8;
        // A size that runs past the end is cut to what remains, so a truncated data chunk still
        // yields its whole frames.
        if (size > b.size() - body) size = static_cast<uint32_t>(b.size() - body);
        if (std::memcmp(b.data() + at, "fmt ", 4) == 0 && size >= 16) {
            if (get16(body) != 1) return false;  // PCM only
            channels = static_cast<int>(get16(body + 2));
            // rate is written here even if the call later returns false.
            rate = static_cast<int>(get32(body + 4));
            bits = static_cast<int>(get16(body + 14));
        } else if (std::memcmp(b.data() + at, "data", 4) == 0) {
            if (bits != 16 || channels < 1 || channels > 2 || rate <= 0) return false;
            size_t frame = static_cast<size_t>(channels) * 2;
            samples.clear();
            // Steps one frame at a time and takes its first 16-bit value, so only the first
            // channel is kept; a trailing partial frame is dropped.
            for (size_t i = body; i + frame <= body + size; i += frame)
                samples.push_back(static_cast<float>(static_cast<int16_t>(get16(i))) / 32767.0f);
            return true;
        }
        // A body of odd length is followed by one pad byte.
        at = body + size + (size & 1);
    }
    return false;
}

}  // namespace synth
