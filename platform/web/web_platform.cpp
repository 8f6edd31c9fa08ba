#include "platform/web/web_platform.hpp"

#include <SDL.h>
#include <emscripten.h>

#include <algorithm>
#include <cstdio>

#include "companion/synth.hpp"
#include "platform/os/os.hpp"

// The page's side of the seam (web_platform.js).
extern "C" {
void tb_web_sleep(double ms);
void tb_web_present_high(const void* rgbx, int width, int height);
void tb_web_show_high(int shown);
void tb_web_pointer(int custom);
void tb_web_fullscreen();
int tb_web_open(const char* url);
int tb_web_date(char* out, int size);
int tb_web_only_instance();
void tb_web_persist();
void tb_web_say(const char* kind, const char* text);
}

namespace {

constexpr int kMainW = 400, kMainH = 360;
// The recording in progress is written to IndexedDB this often, so a closed tab keeps its game.
constexpr int64_t kPersistEveryMs = 5000;
// With a controller plugged in, a wait wakes this often to read it: the browser tells no events
// of a gamepad's buttons, only their state.
constexpr int64_t kPadPollMs = 8;

WebPlatform* gWeb = nullptr;

// The mixer's music hook: the synthesiser plays under the effects, in the one audio context.
void MusicHook(void*, uint8_t* stream, int len) {
    if (gWeb) gWeb->MixMusic(reinterpret_cast<int16_t*>(stream), len / 4);
}

}  // namespace

extern "C" {
EMSCRIPTEN_KEEPALIVE void tb_web_high_event(int closed) {
    if (gWeb) gWeb->HighWindowEvent(closed ? InputEvent::Kind::Close : InputEvent::Kind::Activated);
}
}

WebPlatform::WebPlatform() { gWeb = this; }

WebPlatform::~WebPlatform() {
    effects_.Hook(nullptr, nullptr);
    gWeb = nullptr;
}

bool WebPlatform::OpenCanvas(std::string& error) {
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        error = std::string("cannot open the canvas: ") + SDL_GetError();
        return false;
    }
    videoUp_ = true;
    SDL_StopTextInput();
    // The canvas holds the picture at its own size; the page scales it by whole factors, crisp.
    scale_ = 1;
    fullscreen_ = false;
    main_.gameW = kMainW;
    main_.gameH = kMainH;
    main_.window = SDL_CreateWindow("Tidebreaker I", 0, 0, kMainW, kMainH, SDL_WINDOW_SHOWN);
    // SDL's software renderer draws with the canvas's 2D context, which every browser keeps.
    if (main_.window) main_.renderer = SDL_CreateRenderer(main_.window, -1, SDL_RENDERER_SOFTWARE);
    if (!main_.window || !main_.renderer) {
        error = std::string("cannot open the canvas: ") + SDL_GetError();
        return false;
    }
    OpenControllers();
    OpenAudio();
    if (audioUp_) effects_.Hook(MusicHook, nullptr);
    return true;
}

void WebPlatform::Persist() {
    lastPersist_ = Tick();
    tb_web_persist();
}

// SDL's events into the game's; a hidden tab is a minimized window. (A button released off the
// canvas reaches the game at the point where the pointer left it, on the edge, which is no click.)
void WebPlatform::Pump() {
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        if (e.type == SDL_WINDOWEVENT &&
            (e.window.event == SDL_WINDOWEVENT_HIDDEN || e.window.event == SDL_WINDOWEVENT_SHOWN)) {
            TabHidden(e.window.event == SDL_WINDOWEVENT_HIDDEN);
            continue;
        }
        Translate(e);
    }
}

void WebPlatform::TabHidden(bool hidden) {
    if (hidden == hidden_) return;
    hidden_ = hidden;
    InputEvent ev;
    ev.kind = hidden ? InputEvent::Kind::Minimized : InputEvent::Kind::Restored;
    pending_.push_back(ev);
    minimized_ = hidden;
    ApplySoundLevels();
    // What was played so far is kept even if the tab is closed now.
    if (hidden) Persist();
}

bool WebPlatform::NextEvent(InputEvent& ev) {
    if (pending_.empty()) Pump();
    if (pending_.empty()) return false;
    ev = pending_.front();
    pending_.pop_front();
    return true;
}

// Sleeps in the browser's event loop until the deadline or the player's next input, so the page
// stays alive and nothing spins; the frame's own deadline is met to the millisecond (SDL's wait
// would sleep in steps of several).
void WebPlatform::WaitUntil(int64_t until) {
    // A recording shown at its pace waits for a deadline at every step; only its last picture
    // waits for the player alone.
    if (watching_ && until < 0 && !watchedTold_) {
        watchedTold_ = true;
        TellPage("watched", "");
    }
    for (;;) {
        Pump();
        if (!pending_.empty()) return;
        const int64_t now = Tick();
        if (until >= 0 && until <= now) return;
        if (now - lastPersist_ >= kPersistEveryMs) Persist();
        int64_t ms = until < 0 ? -1 : until - now;
        if (!pads_.empty() && (ms < 0 || ms > kPadPollMs)) ms = kPadPollMs;
        tb_web_sleep(static_cast<double>(ms));
        if (!pads_.empty()) return;  // a controller's state is read at the next poll
    }
}

void WebPlatform::Present(WindowId w, const Image& img) {
    if (w == WindowId::Main) {
        SdlPlatform::Present(w, img);
        return;
    }
    // The High Score window is a canvas of the page's own: SDL has only the one.
    if (img.width > 0) tb_web_present_high(img.pixels.data(), img.width, img.height);
}

void WebPlatform::ShowHighWindow(bool shown, bool) { tb_web_show_high(shown ? 1 : 0); }

void WebPlatform::HighWindowEvent(InputEvent::Kind kind) {
    InputEvent ev;
    ev.kind = kind;
    ev.window = WindowId::High;
    pending_.push_back(ev);
}

// The page sets the canvas's pointer itself: the custom one at the scale the page shows it.
void WebPlatform::SetPointer(bool custom) { tb_web_pointer(custom ? 1 : 0); }

void WebPlatform::TellPage(const std::string& kind, const std::string& text) { tb_web_say(kind.c_str(), text.c_str()); }

void WebPlatform::ShowError(const std::string& message) { TellPage("error", message); }

void WebPlatform::ToggleFullscreen() { tb_web_fullscreen(); }

void WebPlatform::SaveSettingsNow() {
    SdlPlatform::SaveSettingsNow();
    Persist();
}

bool WebPlatform::ReplaceFile(const std::string& path, const std::string& bytes) {
    const bool replaced = SdlPlatform::ReplaceFile(path, bytes);
    Persist();
    return replaced;
}

// The companion: its synthesiser, started as the desktop starts the program, and steered by what
// the game writes into the keyword file, each write in its order.
bool WebPlatform::Launch(const std::string& program, const std::string& arg) {
    if (program != DataDir() + "/sound/mp") return false;
    StartMusic(arg);
    return true;
}

void WebPlatform::StartMusic(const std::string& keywordFile) {
    // One companion plays per keyword file; a later start finds it playing and leaves it be.
    if (music_ && keywordFile == keywordFile_ && !music_->Closing()) return;
    if (!audioUp_) return;
    keywordFile_ = keywordFile;
    std::string bytes;
    ReadOrCreateFile(keywordFile, bytes, 128);
    auto player = std::make_unique<synth::Player>(effects_.Rate());
    player->SetLevel(static_cast<float>(musicLevel_) / 100.0f);
    // What the file says at the start is the tune to begin with; a "close" left there is history.
    const int tune = synth::TuneIndex(synth::KeywordOf(bytes));
    if (tune >= 0) player->Request(tune);
    // The audio callback runs between the game's waits, never during them: the swap needs no lock.
    music_ = std::move(player);
}

bool WebPlatform::WriteWholeFile(const std::string& path, const std::string& bytes) {
    const bool ok = SdlPlatform::WriteWholeFile(path, bytes);
    if (ok && music_ && path == keywordFile_) Steer(bytes);
    return ok;
}

void WebPlatform::Steer(const std::string& keywordLine) {
    const std::string keyword = synth::KeywordOf(keywordLine);
    if (keyword == "close") {
        music_->Close();
        return;
    }
    const int tune = synth::TuneIndex(keyword);
    if (tune >= 0 && !music_->Closing()) music_->Request(tune);
}

void WebPlatform::TellMusicLevel(int level) {
    musicLevel_ = level;
    if (music_) music_->SetLevel(static_cast<float>(level) / 100.0f);
}

void WebPlatform::MixMusic(int16_t* out, int frames) {
    if (!music_ || music_->Silent()) return;
    static std::vector<float> mono;
    mono.resize(static_cast<size_t>(frames));
    music_->Render(mono.data(), frames);
    // Added to what the effects put there, as two equal channels.
    for (int i = 0; i < frames; ++i) {
        const int v = static_cast<int>(std::clamp(mono[static_cast<size_t>(i)], -1.0f, 1.0f) * 32767.0f);
        for (int c = 0; c < 2; ++c) {
            int16_t& s = out[2 * i + c];
            s = static_cast<int16_t>(std::clamp(s + v, -32768, 32767));
        }
    }
}

bool WebPlatform::OpenPage(const std::string& path) {
    // The program folder's files are the page's neighbours on the web server.
    const std::string folder = AssetDir() + "/";
    if (path.compare(0, folder.size(), folder) != 0) return false;
    return tb_web_open(path.substr(folder.size()).c_str()) != 0;
}

std::string WebPlatform::TodayShortDate() {
    char buf[64] = {};
    const int n = tb_web_date(buf, static_cast<int>(sizeof buf));
    std::string s(buf, static_cast<size_t>(std::max(0, n)));
    if (s.size() > 16) s.resize(16);
    return s;
}

bool WebPlatform::IsOnlyInstance() { return tb_web_only_instance() != 0; }
