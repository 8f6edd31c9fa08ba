// The browser's platform: the SDL platform as emscripten's SDL2 runs it on the page's canvas, with
// the parts a page does its own way. Waits give the page back to the browser until the deadline or
// the player's next input (Asyncify); the High Score window is a canvas of its own beside the main
// one; the music is the companion's synthesiser inside the page, steered by the keyword file's
// writes; the player's files live in IndexedDB and are written there after every save.
#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <string>

#include "platform/sdl/sdl_platform.hpp"

namespace synth {
class Player;
}

class WebPlatform : public SdlPlatform {
public:
    WebPlatform();
    ~WebPlatform() override;

    // Opens the canvas; false with a reason when it cannot be had.
    bool OpenCanvas(std::string& error);
    // Writes the player's files to IndexedDB now (where the browser keeps them at all).
    void Persist();
    // Tells the page something it shows: "ended" (the game is over; `text` the status), "busy"
    // (the game is open in another tab), "error".
    void TellPage(const std::string& kind, const std::string& text);
    // The game shown is a recording: its end is told to the page ("watched").
    void Watching() { watching_ = true; }

    void WaitUntil(int64_t until) override;
    bool NextEvent(InputEvent& ev) override;
    void Present(WindowId w, const Image& img) override;
    void ShowHighWindow(bool shown, bool ownedByMain) override;
    void SetMainWindowSize() override {}
    void SetPointer(bool custom) override;
    void ShowError(const std::string& message) override;

    std::string AssetDir() override { return "/game"; }
    std::string DataDir() override { return "/game"; }
    bool Launch(const std::string& program, const std::string& arg) override;
    bool OpenPage(const std::string& path) override;
    std::string TodayShortDate() override;
    bool IsOnlyInstance() override;
    // The page's folder is not the player's: the scores and the recordings go to the player's
    // folders, which IndexedDB keeps.
    bool InstalledCopy() override { return true; }
    bool ReplaceFile(const std::string& path, const std::string& bytes) override;
    bool WriteWholeFile(const std::string& path, const std::string& bytes) override;

    // From the page's script: the High Score canvas clicked or closed, the tab hidden or shown.
    void HighWindowEvent(InputEvent::Kind kind);
    void TabHidden(bool hidden);
    // Fills the audio hook's buffer: the music, mixed under the effects.
    void MixMusic(int16_t* out, int frames);

protected:
    void ToggleFullscreen() override;
    void SaveSettingsNow() override;
    void TellMusicLevel(int level) override;

private:
    void Pump();
    void StartMusic(const std::string& keywordFile);
    void Steer(const std::string& keywordLine);

    std::string keywordFile_;  // the file the synthesiser follows, as the companion would
    std::unique_ptr<synth::Player> music_;
    int musicLevel_ = 100;
    int64_t lastPersist_ = 0;
    bool hidden_ = false;
    bool watching_ = false, watchedTold_ = false;
};
