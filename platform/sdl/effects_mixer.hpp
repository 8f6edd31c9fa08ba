// The sound effects on SDL's audio device: one effect at a time, at the effects' volume, over
// whatever a music hook (the page's synthesiser) puts under it.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class EffectsMixer {
public:
    // What SDL's volume scale calls full volume (SDL_MIX_MAXVOLUME).
    static constexpr int kMaxVolume = 128;
    // Fills the device's buffer (bytes in the device's format) before the effect is mixed over it.
    using MusicHook = void (*)(void* data, uint8_t* stream, int len);
    // A wave converted to the device's format, whole frames only.
    struct Sound {
        std::vector<uint8_t> bytes;
    };

    EffectsMixer() = default;
    ~EffectsMixer() { Close(); }
    EffectsMixer(const EffectsMixer&) = delete;
    EffectsMixer& operator=(const EffectsMixer&) = delete;

    // Opens the default device (SDL's audio must be up) for 44100 Hz stereo 16-bit in buffers of
    // 1024 frames, taking the rate and the channels the device would rather have; false with the
    // reason in SDL_GetError.
    bool Open();
    // Closes the device; nothing plays or is mixed after it returns.
    void Close();
    bool IsOpen() const { return device_ != 0; }
    // The device's rate, sample format and channels, as opened.
    int Rate() const { return rate_; }
    uint16_t Format() const { return format_; }
    int Channels() const { return channels_; }
    // A WAV file read and converted once to the device's format; nullptr with the reason in
    // SDL_GetError.
    std::unique_ptr<Sound> Load(const std::string& path) const;
    // Plays `sound` from its start, cutting off what played. The sound must outlive its playing
    // (Halt or Close end that).
    void Play(const Sound& sound);
    void Halt();
    // 0..kMaxVolume, as SDL scales samples.
    void SetVolume(int volume);
    int Volume() const { return volume_; }
    // The hook runs first in every buffer while set; null takes it away.
    void Hook(MusicHook hook, void* data);

private:
    static void Mix(void* self, uint8_t* stream, int len);

    uint32_t device_ = 0;
    int rate_ = 0, channels_ = 0;
    uint16_t format_ = 0;
    uint8_t silence_ = 0;
    // Read by the device's thread; changed only under its lock.
    const uint8_t* next_ = nullptr;
    int left_ = 0;
    int volume_ = kMaxVolume;
    MusicHook hook_ = nullptr;
    void* hookData_ = nullptr;
};
