// The sound switch and levels on the real platform, headless: M, the settings' levels, silence
// while minimized, the samples the device gets, and the music level the companion hears on its
// standard input.
#include <SDL.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/posix/settings.hpp"
#include "platform/sdl/sdl_platform.hpp"

namespace {

constexpr int kFull = SDL_MIX_MAXVOLUME;

// What a 44100 Hz stereo 16-bit device gets of a wave at `volume` over silence, as SDL2_mixer sent
// it: the whole wave converted at once by SDL's converter from a buffer of its own (whose fast path
// rounds where its plain one truncates), then each sample scaled as SDL mixes it.
std::vector<int16_t> DeviceSamples(const std::string& wave, int volume) {
    SDL_AudioSpec spec{};
    Uint8* data = nullptr;
    Uint32 length = 0;
    if (!SDL_LoadWAV(wave.c_str(), &spec, &data, &length)) return {};
    SDL_AudioCVT cvt;
    SDL_BuildAudioCVT(&cvt, spec.format, spec.channels, spec.freq, AUDIO_S16SYS, 2, 44100);
    cvt.len = static_cast<int>(length & ~3u);
    cvt.buf = static_cast<Uint8*>(SDL_calloc(1, static_cast<size_t>(cvt.len * cvt.len_mult)));
    std::memcpy(cvt.buf, data, static_cast<size_t>(cvt.len));
    SDL_FreeWAV(data);
    SDL_ConvertAudio(&cvt);
    std::vector<int16_t> out(static_cast<size_t>(cvt.len_cvt) / 2);
    std::memcpy(out.data(), cvt.buf, out.size() * 2);
    SDL_free(cvt.buf);
    for (int16_t& v : out) v = static_cast<int16_t>(v * volume / kFull);
    return out;
}

class SdlSoundTest : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        char dir[] = "/tmp/tb-sound-XXXXXX";
        ASSERT_NE(mkdtemp(dir), nullptr);
        dir_ = dir;
        settingsFile_ = dir_ + "/settings";
    }
    void TearDown() override {
        platform.reset();
        unlink(settingsFile_.c_str());
        unsetenv("SDL_DISKAUDIOFILE");
        for (const char* f : {"/heard", "/device.raw", "/broken.wav"}) unlink((dir_ + f).c_str());
        rmdir(dir_.c_str());
    }
    // Opens the platform; with `firstPicture` the window then shows one, as the game's splash does.
    void Start(const Settings& s, bool firstPicture = true) {
        platform = std::make_unique<SdlPlatform>();
        platform->UseSettings(s, settingsFile_, s);
        std::string error;
        ASSERT_TRUE(platform->Open(error)) << error;
        if (firstPicture) ShowAPicture();
        Drain();
    }
    void ShowAPicture() {
        Image img;
        img.width = 400;
        img.height = 360;
        img.pixels.assign(400 * 360, 0);
        platform->Present(WindowId::Main, img);
    }
    void Key(SDL_EventType type, SDL_Keycode sym, bool repeat = false) {
        SDL_Event e{};
        e.type = type;
        e.key.windowID = platform->SdlWindowId(WindowId::Main);
        e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
        e.key.repeat = repeat ? 1 : 0;
        e.key.keysym.scancode = SDL_GetScancodeFromKey(sym);
        e.key.keysym.sym = sym;
        ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
    }
    void PressM(bool repeat = false) {
        Key(SDL_KEYDOWN, SDLK_m, repeat);
        Key(SDL_KEYUP, SDLK_m);
        Drain();
    }
    void Window(SDL_WindowEventID what) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.windowID = platform->SdlWindowId(WindowId::Main);
        e.window.event = static_cast<Uint8>(what);
        ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
        Drain();
    }
    int Drain() {
        int n = 0;
        InputEvent ev;
        while (platform->NextEvent(ev)) ++n;
        return n;
    }
    // The effects' volume, 0..kFull.
    int Effects() { return platform->EffectsVolume(); }
    bool SavedMuted() {
        std::string warning;
        Settings s = LoadSettings(settingsFile_, warning);
        EXPECT_EQ(warning, "");
        return s.muted;
    }
    // What the launched program has written of what it heard, once it holds `want` (up to 5 s).
    std::string Heard(const std::string& want) {
        std::string text;
        for (int i = 0; i < 100; ++i) {
            std::ifstream f(dir_ + "/heard");
            std::stringstream ss;
            ss << f.rdbuf();
            text = ss.str();
            if (text == want) break;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return text;
    }

    // Starts the game with SDL's disk device, which writes what it gets into a file of ours.
    void StartOnDisk(const Settings& s) {
        setenv("SDL_AUDIODRIVER", "disk", 1);
        setenv("SDL_DISKAUDIOFILE", (dir_ + "/device.raw").c_str(), 1);
        Start(s);
    }
    size_t DeviceSamplesSoFar() {
        struct stat written {};
        return stat((dir_ + "/device.raw").c_str(), &written) == 0 ? static_cast<size_t>(written.st_size) / 2 : 0;
    }
    // Whether the device got `want` at the start of a buffer at or after sample `from`, the rest
    // of its last buffer silent (waits up to 10 s for enough to be written); `got` says what it got.
    bool DeviceGot(size_t from, const std::vector<int16_t>& want, std::string& got) {
        constexpr size_t kBuffer = 1024 * 2;  // the device's buffer, in 16-bit samples
        from = from / kBuffer * kBuffer;
        const size_t tail = (kBuffer - want.size() % kBuffer) % kBuffer;
        std::vector<int16_t> samples;
        for (int i = 0; i < 200 && samples.size() < from + want.size() + 4 * kBuffer; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            std::ifstream f(dir_ + "/device.raw", std::ios::binary);
            const std::string bytes((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
            samples.assign(bytes.size() / 2, 0);
            std::memcpy(samples.data(), bytes.data(), samples.size() * 2);
        }
        const size_t loud =
            static_cast<size_t>(std::count_if(samples.begin(), samples.end(), [](int16_t v) { return v != 0; }));
        got = std::to_string(samples.size()) + " samples, " + std::to_string(loud) + " of them not silent";
        for (size_t at = from; at + want.size() + tail <= samples.size(); at += kBuffer)
            if (std::equal(want.begin(), want.end(), samples.begin() + static_cast<long>(at)) &&
                std::all_of(samples.begin() + static_cast<long>(at + want.size()),
                            samples.begin() + static_cast<long>(at + want.size() + tail),
                            [](int16_t v) { return v == 0; }))
                return true;
        return false;
    }

    std::unique_ptr<SdlPlatform> platform;
    std::string dir_, settingsFile_;
};

// Where no device opens (here SDL's file device, told to write where no folder is), the game says so
// and nothing of SDL's audio stays up to look for a device while it plays.
TEST_F(SdlSoundTest, WithoutADeviceNoAudioIsLeftRunning) {
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", (dir_ + "/no-such-folder/sound.raw").c_str(), 1);
    testing::internal::CaptureStderr();
    Start(Settings());
    const std::string said = testing::internal::GetCapturedStderr();
    unsetenv("SDL_DISKAUDIOFILE");
    EXPECT_NE(said.find("no sound device"), std::string::npos) << said;
    EXPECT_EQ(SDL_WasInit(SDL_INIT_AUDIO), 0u);
    platform->PlayWave(platform->AssetDir() + "/assets/sounds/explo.wav");  // silent, and no fault
}

// The window shows its first picture before the sound device is looked for, which may take SDL a
// tenth of a second where none answers; a sound asked for earlier opens it at once.
TEST_F(SdlSoundTest, TheSoundDeviceOpensWithTheFirstPictureOrSound) {
    for (const bool byPicture : {true, false}) {
        SCOPED_TRACE(byPicture ? "first a picture" : "first a sound");
        Start(Settings{}, false);
        EXPECT_EQ(SDL_WasInit(SDL_INIT_AUDIO), 0u) << "the sound device was looked for before anything showed";
        if (byPicture) ShowAPicture();
        else platform->PlayWave(platform->AssetDir() + "/assets/sounds/explo.wav");
        EXPECT_NE(SDL_WasInit(SDL_INIT_AUDIO), 0u);
        EXPECT_EQ(Effects(), kFull);
        platform.reset();
    }
}

// What the device gets (SDL's disk device, writing a file) is the effect at the settings' level,
// scaled and converted as the effects have always reached it, then silence; a wave that cannot play
// is told and the next one plays.
TEST_F(SdlSoundTest, TheDeviceGetsTheEffectAtTheSettingsLevel) {
    std::ofstream(dir_ + "/broken.wav") << "RIFF1234WAVEnot a wave at all";
    struct Case {
        int effectsLevel, volume;
    } cases[] = {{100, kFull}, {50, 64}, {7, 9}};
    for (const Case& c : cases) {
        SCOPED_TRACE("effects level " + std::to_string(c.effectsLevel));
        Settings s;
        s.effectsLevel = c.effectsLevel;
        StartOnDisk(s);
        const std::vector<int16_t> want = DeviceSamples(TB_SOUNDS "/hit.wav", c.volume);
        ASSERT_FALSE(want.empty());
        testing::internal::CaptureStderr();
        platform->PlayWave(dir_ + "/broken.wav");
        const std::string said = testing::internal::GetCapturedStderr();
        EXPECT_NE(said.find("cannot play " + dir_ + "/broken.wav"), std::string::npos) << said;
        const size_t from = DeviceSamplesSoFar();
        platform->PlayWave(TB_SOUNDS "/hit.wav");
        std::string got;
        EXPECT_TRUE(DeviceGot(from, want, got))
            << "the device got " << got << ", not the effect's " << want.size() << " samples followed by silence";
        platform.reset();
        unlink((dir_ + "/device.raw").c_str());
    }
}

// A device quiet for a while is closed, so that neither the game nor a sound server works on
// silence; the next effect opens it again and plays as before.
TEST_F(SdlSoundTest, AQuietDeviceClosesAndTheNextEffectOpensIt) {
    StartOnDisk(Settings{});
    const std::vector<int16_t> want = DeviceSamples(TB_SOUNDS "/hit.wav", kFull);
    std::string got;
    size_t from = DeviceSamplesSoFar();
    platform->PlayWave(TB_SOUNDS "/hit.wav");
    ASSERT_TRUE(DeviceGot(from, want, got)) << got;
    platform->WaitUntil(platform->Tick() + 1000);
    EXPECT_TRUE(platform->EffectsDeviceOpen()) << "closed a second after an effect";
    // With nothing to wake it but the quiet, the wait closes the device on time and goes on.
    platform->WaitUntil(platform->Tick() + EffectsMixer::kQuietMs);
    EXPECT_FALSE(platform->EffectsDeviceOpen()) << "still open after the quiet";
    platform->PlayWave(TB_SOUNDS "/hit.wav");  // the device starts a new file
    EXPECT_TRUE(platform->EffectsDeviceOpen());
    EXPECT_TRUE(DeviceGot(0, want, got)) << "after the reopen the device got " << got;
}

// M switches the effects off and on and keeps the choice; a held M's repeats change nothing, and
// while the name box takes text M types instead.
TEST_F(SdlSoundTest, MSwitchesTheSoundAndKeepsTheChoiceExceptInTheNameBox) {
    Start(Settings{});
    ASSERT_EQ(Effects(), kFull);
    PressM();
    EXPECT_EQ(Effects(), 0);
    EXPECT_TRUE(SavedMuted());
    PressM(true);
    EXPECT_EQ(Effects(), 0) << "an auto-repeat of M switched the sound";
    PressM();
    EXPECT_EQ(Effects(), kFull);
    EXPECT_FALSE(SavedMuted());

    platform->SetTextInput(true);
    Key(SDL_KEYDOWN, SDLK_m);
    SDL_Event t{};
    t.type = SDL_TEXTINPUT;
    t.text.windowID = platform->SdlWindowId(WindowId::Main);
    SDL_strlcpy(t.text.text, "m", sizeof t.text.text);
    ASSERT_EQ(SDL_PushEvent(&t), 1);
    InputEvent ev;
    ASSERT_TRUE(platform->NextEvent(ev));
    EXPECT_EQ(ev.text, "m") << "M in the name box must type";
    EXPECT_EQ(Effects(), kFull) << "M in the name box switched the sound";
    platform->SetTextInput(false);
}

// The levels of the settings, --mute's silence, and silence while the window is minimized.
TEST_F(SdlSoundTest, LevelsFromTheSettingsAndSilenceWhileMinimized) {
    struct Case {
        int effectsLevel;
        bool muted;
        int volume;
    } cases[] = {{100, false, kFull}, {50, false, 64}, {0, false, 0}, {100, true, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE("effects level " + std::to_string(c.effectsLevel) + (c.muted ? ", muted" : ""));
        Settings s;
        s.effectsLevel = c.effectsLevel;
        s.muted = c.muted;
        Start(s);
        EXPECT_EQ(Effects(), c.volume);
        Window(SDL_WINDOWEVENT_MINIMIZED);
        EXPECT_EQ(Effects(), 0) << "sound while minimized";
        Window(SDL_WINDOWEVENT_RESTORED);
        EXPECT_EQ(Effects(), c.volume) << "after the restore";
        platform.reset();
    }
}

// The companion hears the music level on its standard input: at its start and at every change.
TEST_F(SdlSoundTest, TheLaunchedCompanionHearsTheMusicLevel) {
    Settings s;
    s.musicLevel = 70;
    Start(s);
    // tee stands in for the companion: it writes what it hears to the file it is given.
    ASSERT_TRUE(platform->Launch("tee", dir_ + "/heard"));
    EXPECT_EQ(Heard("level 70\n"), "level 70\n");
    PressM();
    Window(SDL_WINDOWEVENT_MINIMIZED);
    PressM();
    EXPECT_EQ(Heard("level 70\nlevel 0\n"), "level 70\nlevel 0\n") << "muted, then unmuted while minimized";
    Window(SDL_WINDOWEVENT_RESTORED);
    EXPECT_EQ(Heard("level 70\nlevel 0\nlevel 70\n"), "level 70\nlevel 0\nlevel 70\n");
}

}  // namespace
