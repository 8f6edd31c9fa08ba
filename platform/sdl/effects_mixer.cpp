#include "platform/sdl/effects_mixer.hpp"

#include <SDL.h>

#include <algorithm>
#include <cstring>

bool EffectsMixer::Open() {
    Close();
    closedForQuiet_ = false;
    // The rate and the channels may change to what the device wants (a browser's audio runs at
    // its own rate); SDL converts the format and the buffer size for us, so those stay ours.
    if (!OpenDevice(44100, 2, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE | SDL_AUDIO_ALLOW_CHANNELS_CHANGE)) return false;
    quietFrom_ = static_cast<int64_t>(SDL_GetTicks64());
    return true;
}

bool EffectsMixer::OpenDevice(int rate, int channels, int allowedChanges) {
    SDL_AudioSpec want{};
    want.freq = rate;
    want.format = AUDIO_S16SYS;
    want.channels = static_cast<Uint8>(channels);
    want.samples = 1024;
    want.callback = Mix;
    want.userdata = this;
    SDL_AudioSpec have{};
    device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, allowedChanges);
    if (device_ == 0) return false;
    rate_ = have.freq;
    format_ = have.format;
    channels_ = have.channels;
    silence_ = have.silence;
    SDL_PauseAudioDevice(device_, 0);
    return true;
}

void EffectsMixer::Close() {
    closedForQuiet_ = false;
    if (device_ == 0) return;
    SDL_CloseAudioDevice(device_);
    device_ = 0;
    next_ = nullptr;
    left_ = 0;
}

int64_t EffectsMixer::QuietDue() const {
    if (device_ == 0 || hook_) return -1;
    return quietFrom_ + kQuietMs;
}

void EffectsMixer::CloseWhenQuiet() {
    const int64_t due = QuietDue();
    if (due < 0 || static_cast<int64_t>(SDL_GetTicks64()) < due) return;
    Close();
    closedForQuiet_ = true;
}

// Converted with SDL's converter over the whole wave, its length first cut to whole sample frames
// of the file, as SDL2_mixer's loader did: the effects reach the device sample for sample as they
// did while it played them.
std::unique_ptr<EffectsMixer::Sound> EffectsMixer::Load(const std::string& path) const {
    SDL_RWops* file = SDL_RWFromFile(path.c_str(), "rb");
    if (!file) return nullptr;
    SDL_AudioSpec wave{};
    Uint8* data = nullptr;
    Uint32 length = 0;
    if (!SDL_LoadWAV_RW(file, 1, &wave, &data, &length)) return nullptr;
    auto sound = std::make_unique<Sound>();
    if (wave.format == format_ && wave.channels == channels_ && wave.freq == rate_) {
        sound->bytes.assign(data, data + length);
        SDL_FreeWAV(data);
    } else {
        SDL_AudioCVT cvt;
        if (SDL_BuildAudioCVT(&cvt, wave.format, wave.channels, wave.freq, format_, static_cast<Uint8>(channels_),
                              rate_) < 0) {
            SDL_FreeWAV(data);
            return nullptr;
        }
        const int frameBytes = (SDL_AUDIO_BITSIZE(wave.format) / 8) * wave.channels;
        cvt.len = static_cast<int>(length & ~static_cast<Uint32>(frameBytes - 1));
        sound->bytes.resize(static_cast<size_t>(cvt.len) * static_cast<size_t>(cvt.len_mult));
        std::memcpy(sound->bytes.data(), data, static_cast<size_t>(cvt.len));
        SDL_FreeWAV(data);
        cvt.buf = sound->bytes.data();
        if (SDL_ConvertAudio(&cvt) < 0) return nullptr;
        sound->bytes.resize(static_cast<size_t>(cvt.len_cvt));
        sound->bytes.shrink_to_fit();
    }
    // Only whole frames of the device are mixed.
    const size_t frame = static_cast<size_t>(SDL_AUDIO_BITSIZE(format_) == 16 ? 2 : 1) * static_cast<size_t>(channels_);
    sound->bytes.resize(sound->bytes.size() / frame * frame);
    return sound;
}

bool EffectsMixer::Play(const Sound& sound) {
    // An empty wave leaves what plays alone, as a wave that cannot play does.
    if (sound.bytes.empty()) return true;
    if (device_ == 0 && closedForQuiet_) {
        // The loaded effects are in the format the device had: it is asked for that again, and SDL
        // converts should the device now want another.
        if (!OpenDevice(rate_, channels_, 0)) return false;
        closedForQuiet_ = false;
    }
    if (device_ == 0) return true;
    SDL_LockAudioDevice(device_);
    next_ = sound.bytes.data();
    left_ = static_cast<int>(sound.bytes.size());
    SDL_UnlockAudioDevice(device_);
    const int64_t bytesPerSecond = static_cast<int64_t>(rate_) * channels_ * (SDL_AUDIO_BITSIZE(format_) / 8);
    quietFrom_ = static_cast<int64_t>(SDL_GetTicks64()) +
                 static_cast<int64_t>(sound.bytes.size()) * 1000 / std::max<int64_t>(1, bytesPerSecond);
    return true;
}

void EffectsMixer::Halt() {
    if (device_ == 0) return;
    SDL_LockAudioDevice(device_);
    next_ = nullptr;
    left_ = 0;
    SDL_UnlockAudioDevice(device_);
    quietFrom_ = std::min(quietFrom_, static_cast<int64_t>(SDL_GetTicks64()));
}

void EffectsMixer::SetVolume(int volume) {
    volume = std::clamp(volume, 0, kMaxVolume);
    if (device_ != 0) SDL_LockAudioDevice(device_);
    volume_ = volume;
    if (device_ != 0) SDL_UnlockAudioDevice(device_);
}

void EffectsMixer::Hook(MusicHook hook, void* data) {
    if (device_ != 0) SDL_LockAudioDevice(device_);
    hook_ = hook;
    hookData_ = data;
    if (device_ != 0) SDL_UnlockAudioDevice(device_);
}

// On the device's thread, every buffer: silence, the music where a hook makes it, then the effect
// added at the effects' volume (SDL's scale and clipping).
void EffectsMixer::Mix(void* self, Uint8* stream, int len) {
    EffectsMixer& m = *static_cast<EffectsMixer*>(self);
    std::memset(stream, m.silence_, static_cast<size_t>(len));
    if (m.hook_) m.hook_(m.hookData_, stream, len);
    if (m.left_ <= 0) return;
    const int n = std::min(m.left_, len);
    SDL_MixAudioFormat(stream, m.next_, m.format_, static_cast<Uint32>(n), m.volume_);
    m.next_ += n;
    m.left_ -= n;
}
