// The sound effects on SDL's audio device: one effect at a time, at the effects' volume, over
// whatever a music hook (the page's synthesiser) puts under it. A device left quiet is closed and
// opened again by the next effect.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class EffectsMixer {
public:
    // What SDL's volume scale calls full volume (SDL_MIX_MAXVOLUME).
    static constexpr int kMaxVolume = 128;
    // An open device costs a sound server some 3 % of a core in silence; after this long without an
    // effect (and without a music hook) it is closed. Reopened, the next effect is heard no later.
    static constexpr int64_t kQuietMs = 5000;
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
    // The tick (SDL's) from which the device has been quiet long enough to close; -1 while it
    // should stay as it is (closed, or under a music hook).
    int64_t QuietDue() const;
    // Closes the device once QuietDue has passed.
    void CloseWhenQuiet();
    // The device's rate, sample format and channels, as opened.
    int Rate() const { return rate_; }
    uint16_t Format() const { return format_; }
    int Channels() const { return channels_; }
    // A WAV file read and converted once to the device's format; nullptr with the reason in
    // SDL_GetError.
    std::unique_ptr<Sound> Load(const std::string& path) const;
    // Plays `sound` from its start, cutting off what played, opening the device again if it was
    // closed for quiet; false (SDL_GetError says why) when it cannot be. The sound must outlive its
    // playing (Halt or Close end that).
    bool Play(const Sound& sound);
    void Halt();
    // 0..kMaxVolume, as SDL scales samples.
    void SetVolume(int volume);
    int Volume() const { return volume_; }
    // The hook runs first in every buffer while set; null takes it away.
    void Hook(MusicHook hook, void* data);

private:
    static void Mix(void* self, uint8_t* stream, int len);
    bool OpenDevice(int rate, int channels, int allowedChanges);

    uint32_t device_ = 0;
    bool closedForQuiet_ = false;
    int64_t quietFrom_ = 0;  // when the last effect ends (or ended)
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
