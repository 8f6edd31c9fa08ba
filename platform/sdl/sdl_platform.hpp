// The real platform: an SDL2 window per game window, our own mixer on SDL's audio for effects,
// fontconfig and FreeType for text.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/common/common_platform.hpp"
#include "platform/common/pad_poll.hpp"
#include "platform/posix/settings.hpp"
#include "platform/sdl/effects_mixer.hpp"
#include "platform/sdl/view.hpp"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Cursor;
struct _SDL_GameController;
union SDL_Event;

// A player's own controller mappings (SDL's gamecontrollerdb.txt format), in the folder of the
// settings; empty when there is no home.
std::string ControllerMappingsFile();

class SdlPlatform : public CommonPlatform {
public:
    SdlPlatform();
    ~SdlPlatform() override;
    SdlPlatform(const SdlPlatform&) = delete;
    SdlPlatform& operator=(const SdlPlatform&) = delete;

    // False with a reason when there is no display server to open a window on.
    bool HasDisplay(std::string& error);
    // The player's settings, given before Open, and those `file` holds (empty: nowhere). The
    // platform applies them; Open saves what differs from the file (but never a scale that does
    // not fit the screen), and the choices the player makes while playing are saved as made.
    void UseSettings(const Settings& settings, const std::string& file, const Settings& saved);
    // The same where `settings` are what the file holds: Open saves nothing.
    void UseSettings(const Settings& settings, const std::string& file) { UseSettings(settings, file, settings); }
    const Settings& CurrentSettings() const { return settings_; }
    // Opens the main window; false with a reason when no window can be had.
    bool Open(std::string& error);
    // SDL's number for a game window (0 while it has none), for tests that push events to it.
    uint32_t SdlWindowId(WindowId w) const;
    // The windows' whole-number scale, as opened.
    int Scale() const { return scale_; }
    // The main window's title, in place of the game's name (a replay says that it is one).
    void SetCaption(const std::string& caption);
    // The effects' volume on SDL's scale, 0..128, as the mixer holds it.
    int EffectsVolume() const { return effects_.Volume(); }
    // Whether the effects' device is open (it closes after a quiet stretch).
    bool EffectsDeviceOpen() const { return effects_.IsOpen(); }

    int64_t Tick() override;
    bool KeyHeld(PollKey k) override;
    bool NextEvent(InputEvent& ev) override;
    void WaitUntil(int64_t until) override;
    uint64_t SeedEntropy() override;

    void Present(WindowId w, const Image& img) override;
    void PresentChanged(WindowId w, const Image& img, const std::vector<PixelRect>& changed) override;
    void ShowHighWindow(bool shown, bool ownedByMain) override;
    void SetMainWindowSize() override;
    void SetPointer(bool custom) override;
    void SetTextInput(bool on) override;
    void ShowError(const std::string& message) override;

    std::string AssetDir() override { return assetDir_; }
    std::string DataDir() override { return programDir_; }
    void PlayWave(const std::string& path) override;
    void StopWave() override;
    bool Launch(const std::string& program, const std::string& arg) override;
    bool OpenPage(const std::string& path) override;
    std::string TodayShortDate() override;
    bool IsOnlyInstance() override;

protected:
    // The browser's platform (platform/web) is this one with a few parts of its own.
    struct Win {
        SDL_Window* window = nullptr;
        SDL_Renderer* renderer = nullptr;
        SDL_Texture* texture = nullptr;
        int texW = 0, texH = 0;
        int gameW = 0, gameH = 0;     // the game's picture of this window, before scaling
        bool holdsPresented = false;  // the texture holds the image the game presented last
        // Direct3D copies through a staging surface at each update: one update a frame costs
        // less there than one per changed block.
        bool oneUpdatePerFrame = false;
    };
    void Translate(const SDL_Event& e);
    Rect UsableArea(int display);
    Frame FrameOf(Win& w);
    void FitMainWindow();
    void SayScaleDoesNotFit(int wanted);
    void TakeScreenshot(Win& w);
    void EndFlashWhenDue();
    void Show(Win& w, const Image& img);
    void Draw(Win& w);
    Placement PlacePictureOf(Win& w);
    bool CreateWindow(Win& w, const char* title, int gameW, int gameH, const char* iconFile, uint32_t flags);
    // The game pixel under the window point (x, y) of `w`; false over the black border.
    bool ToGame(Win& w, int x, int y, int& gameX, int& gameY);
    virtual void ToggleFullscreen();
    void UseCursorFactor(int factor);
    WindowId Which(uint32_t windowId) const;
    void OpenAudio();
    void ReapChildren();
    virtual void SaveSettingsNow();
    void OpenControllers();
    void ApplySoundLevels();
    // Tells the music its level, 0..100: the companion hears it on its standard input.
    virtual void TellMusicLevel(int level);
    void TranslatePad(const SDL_Event& e);
    int64_t PadPollEveryMs() const;
    bool PollPadsWhenDue();

    std::string programDir_;  // the executable's folder
    std::string assetDir_;    // the pictures, sound effects and page
    Settings settings_;
    Settings saved_;  // as the settings file holds them
    std::string settingsFile_;
    bool videoUp_ = false;
    Win main_, high_;
    std::deque<InputEvent> pending_;
    // The tick at which NextEvent last asked the display server for news; -1 before it ever did.
    int64_t lastPumpTick_ = -1;
    bool latched_[3] = {false, false, false};
    int lastKeyDown_ = 0;  // scancode of the latest key press, for the text it types
    bool lastKeyRepeat_ = false;
    int scale_ = 1;  // both windows' whole-number scale while windowed
    bool fullscreen_ = false;
    RgbaPicture cursorPicture_;
    int cursorFactor_ = 0;  // the custom pointer's scale; 0 until it is made
    bool customShown_ = false;
    SDL_Cursor* customCursor_ = nullptr;
    SDL_Cursor* arrowCursor_ = nullptr;
    bool audioTried_ = false, audioUp_ = false, audioWarned_ = false;
    EffectsMixer effects_;
    // The effects by file, each loaded at its first play; null for one that cannot play.
    std::map<std::string, std::unique_ptr<EffectsMixer::Sound>> sounds_;
    // The game controllers plugged in, by SDL's instance number, each with its steering.
    struct Pad {
        _SDL_GameController* controller = nullptr;
        PadPoll poll;
    };
    std::map<int32_t, Pad> pads_;
    // Whether SDL's controller support is up, whether NextEvent and the waits ask it for the
    // controllers' news (instead of each of SDL's event pumps), and the tick they last did.
    bool padsUp_ = false, pollPadsHere_ = false;
    int64_t lastPadPoll_ = -1;
    bool minimized_ = false;   // the main window: silent while it is
    int musicLevelFd_ = -1;    // the latest companion's standard input, which hears the music level
    int sentMusicLevel_ = -1;  // the level it last heard
    long pageOpener_ = -1;     // the latest page opener (xdg-open), and the page it was given
    std::string pagePath_;
    Win* flashed_ = nullptr;  // the window showing lighter since its screenshot, until flashEnds_
    int64_t flashEnds_ = 0;
    std::vector<long> children_;  // launched programs not yet reaped: the companion, the browser opener
};
