#include "platform/sdl/sdl_platform.hpp"

#include <SDL.h>

#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "base/utf8.hpp"
#include "platform/common/system.hpp"
#include "platform/common/text.hpp"
#include "platform/posix/pictures_folder.hpp"
#include "platform/sdl/screenshot.hpp"
#include "platform/sdl/view.hpp"

namespace {

constexpr int kMainW = 400, kMainH = 360, kHighW = 188, kHighH = 299;
// While a launched program runs, an otherwise endless wait wakes this often to reap it when it ends.
constexpr int kReapEveryMs = 1000;
// The game controllers are looked at once a frame's time while one is plugged in, and once a
// second for one being plugged in; SDL alone would look at every event pump (several a frame) and,
// with one plugged in, every millisecond of a wait.
constexpr int64_t kPadPollMs = 29, kPlugCheckMs = 1000;
// SDL's X11 message box draws each line as given, however wide, in a 12-point core font (up to
// about 10 pixels a character at 100 dpi): lines of this many characters keep it within a
// 1024-pixel screen.
constexpr size_t kBoxColumns = 60;
// How long a window shows lighter after its screenshot was taken.
constexpr int64_t kFlashMs = 150;

SDL_Surface* SurfaceFromRgba(const RgbaPicture& p) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, p.width, p.height, 32, SDL_PIXELFORMAT_RGBA32);
    if (!s) return nullptr;
    SDL_LockSurface(s);
    for (int y = 0; y < p.height; ++y)
        SDL_memcpy(static_cast<uint8_t*>(s->pixels) + y * s->pitch, &p.rgba[static_cast<size_t>(y * p.width * 4)],
                   static_cast<size_t>(p.width) * 4);
    SDL_UnlockSurface(s);
    return s;
}

// How long the orderly close may take once the player's system asked the game to stop (SIGTERM,
// Ctrl+C, the session's end) before the game is ended anyway, wherever it waits.
constexpr unsigned kSecondsToClose = 3;

// A stop request in play closes the game as its close box does.
void AskToClose() {
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
}

}  // namespace

SdlPlatform::SdlPlatform() : programDir_(ExecutableDir()), assetDir_(AssetFolder(programDir_)) {}

SdlPlatform::~SdlPlatform() {
    if (musicLevelFd_ >= 0) close(musicLevelFd_);
    for (auto& kv : pads_) SDL_GameControllerClose(kv.second.controller);
    effects_.Close();
    ReleaseText();
    for (Win* w : {&main_, &high_}) {
        if (w->texture) SDL_DestroyTexture(w->texture);
        if (w->renderer) SDL_DestroyRenderer(w->renderer);
        if (w->window) SDL_DestroyWindow(w->window);
    }
    if (customCursor_) SDL_FreeCursor(customCursor_);
    if (arrowCursor_) SDL_FreeCursor(arrowCursor_);
    if (videoUp_) {
        os::StopHandlingStop();
        SDL_Quit();
    }
    os::ClosedInTime();
    os::LetProgramsFinish();
}

void SdlPlatform::UseSettings(const Settings& settings, const std::string& file, const Settings& saved) {
    settings_ = settings;
    settingsFile_ = file;
    saved_ = saved;
}

Rect SdlPlatform::UsableArea(int display) {
    SDL_Rect r{0, 0, kMainW, kMainH};
    if (display < 0 || SDL_GetDisplayUsableBounds(display, &r) != 0) SDL_GetDisplayBounds(0, &r);
    return Rect{r.x, r.y, r.w, r.h};
}

// What the window manager has put around the window so far; nothing where none frames it.
Frame SdlPlatform::FrameOf(Win& w) {
    // The window manager tells its frame in a property, which reaches SDL as an event.
    SDL_PumpEvents();
    Frame f;
    if (!w.window || SDL_GetWindowBordersSize(w.window, &f.top, &f.left, &f.bottom, &f.right) != 0) return Frame();
    return f;
}

void SdlPlatform::SayScaleDoesNotFit(int wanted) {
    const Rect usable = UsableArea(SDL_GetWindowDisplayIndex(main_.window));
    std::fprintf(stderr, "tidebreaker: a window at scale %d does not fit the screen (%d x %d); playing at %d\n", wanted,
                 usable.w, usable.h, scale_);
}

// The main window in a window: the largest scale up to the one in use whose framed window fits the
// usable area, centred there when it had to shrink.
void SdlPlatform::FitMainWindow() {
    const Rect usable = UsableArea(SDL_GetWindowDisplayIndex(main_.window));
    const Frame frame = FrameOf(main_);
    const int fit = FittingScale(scale_, usable, frame, kMainW, kMainH);
    if (fit == scale_) return;
    scale_ = fit;
    SDL_SetWindowSize(main_.window, kMainW * scale_, kMainH * scale_);
    const Rect at = CentreIn(usable, kMainW * scale_, kMainH * scale_, frame);
    SDL_SetWindowPosition(main_.window, at.x, at.y);
}

// A failed save costs only the remembered choice; the game plays on.
void SdlPlatform::SaveSettingsNow() {
    if (!settingsFile_.empty() && !SaveSettings(settingsFile_, settings_))
        std::fprintf(stderr, "tidebreaker: cannot save the settings in %s\n", settingsFile_.c_str());
}

bool SdlPlatform::CreateWindow(Win& w, const char* title, int gameW, int gameH, const char* iconFile, uint32_t flags) {
    w.gameW = gameW;
    w.gameH = gameH;
    // Crisp on high-density displays: the renderer draws into the full drawable, not a blown-up one.
    w.window = SDL_CreateWindow(title, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, gameW * scale_, gameH * scale_,
                                flags | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!w.window) return false;
    w.renderer = SDL_CreateRenderer(w.window, -1, 0);
    if (!w.renderer) w.renderer = SDL_CreateRenderer(w.window, -1, SDL_RENDERER_SOFTWARE);
    if (!w.renderer) return false;
    SDL_RendererInfo info;
    w.oneUpdatePerFrame =
        SDL_GetRendererInfo(w.renderer, &info) == 0 && info.name && std::strncmp(info.name, "direct3d", 8) == 0;
    RgbaPicture icon;
    std::string err;
    if (LoadRgbaFile(assetDir_ + "/assets/pictures/" + iconFile, icon, err)) {
        if (SDL_Surface* s = SurfaceFromRgba(icon)) {
            SDL_SetWindowIcon(w.window, s);
            SDL_FreeSurface(s);
        }
    }
    return true;
}

bool SdlPlatform::HasDisplay(std::string& error) {
    // Without a display server SDL would try console drivers; say plainly what is missing instead.
    const char* driver = std::getenv("SDL_VIDEODRIVER");
    const char* x11 = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    if ((!driver || !*driver) && (!x11 || !*x11) && (!wayland || !*wayland)) {
        error = "no display to open the window on: neither DISPLAY nor WAYLAND_DISPLAY is set";
        return false;
    }
    return true;
}

bool SdlPlatform::Open(std::string& error) {
    if (!HasDisplay(error)) return false;
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        error = std::string("cannot open a window (") + SDL_GetError() +
                "); is a display available (DISPLAY or WAYLAND_DISPLAY)?";
        return false;
    }
    videoUp_ = true;
    // Where no display server answers (a stale DISPLAY, an X server gone), SDL falls back on its
    // offscreen driver: a game nobody sees, holding the player's lock. A driver asked for by name
    // (SDL_VIDEODRIVER, as the tests ask for "dummy") is taken as it is; a port whose display
    // has a driver of its own names it here.
    const char* asked = std::getenv("SDL_VIDEODRIVER");
    const char* driver = SDL_GetCurrentVideoDriver();
    if ((!asked || !*asked) && (!driver || (std::strcmp(driver, "x11") != 0 && std::strcmp(driver, "wayland") != 0))) {
        error = "no display to open the window on: nothing answers at";
        for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY"})
            if (const char* v = std::getenv(name); v && *v) error += std::string(" ") + name + "=" + v;
        return false;
    }
    os::CloseOnStop(AskToClose, kSecondsToClose);
    SDL_StopTextInput();
    // The renderer scales by whole factors only; nearest neighbour keeps each game pixel a square.
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
    // With the High Score window beside it in front, the click that brings the main window forward
    // is the player's click on Play or Quit, not only a request for the focus.
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
    const Rect usable = UsableArea(0);
    const int wanted = settings_.scale >= 1 && settings_.scale <= kMaxScale
                           ? settings_.scale
                           : DefaultScale(usable.w, usable.h, kMainW, kMainH);
    // Never a window larger than the screen. Its frame is known only once the window manager has
    // framed it, so the scale is fitted to the screen first and to the framed window then.
    scale_ = FittingScale(wanted, usable, Frame(), kMainW, kMainH);
    fullscreen_ = settings_.fullscreen;
    if (!CreateWindow(main_, "Tidebreaker I", kMainW, kMainH, "icon.png",
                      SDL_WINDOW_SHOWN | (fullscreen_ ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0))) {
        error = std::string("cannot open the window: ") + SDL_GetError();
        return false;
    }
    if (!fullscreen_) FitMainWindow();
    if (scale_ < wanted) {
        SayScaleDoesNotFit(wanted);
        settings_.scale = saved_.scale;  // a size that does not fit is not remembered
    }
    // What the command line chose is kept for the next start.
    if (!(settings_ == saved_)) SaveSettingsNow();
    std::string err;
    LoadRgbaFile(assetDir_ + "/assets/pictures/cursor.png", cursorPicture_, err);
    arrowCursor_ = SDL_CreateSystemCursor(SDL_SYSTEM_CURSOR_ARROW);
    SDL_SetHint(SDL_HINT_AUTO_UPDATE_JOYSTICKS, "0");
    pollPadsHere_ = true;
    OpenControllers();
    // The sound device is looked for once the first picture shows (Present): where none answers,
    // SDL takes up to a tenth of a second to give up, which the splash need not wait for.
    return true;
}

std::string ControllerMappingsFile() {
    std::string folder = UserConfigFolder(false);
    return folder.empty() ? "" : folder + "/gamecontrollerdb.txt";
}

// Game controllers through SDL's mapping database: its built-in one, SDL_GAMECONTROLLERCONFIG and
// SDL_GAMECONTROLLERCONFIG_FILE (read by SDL itself), and a player's gamecontrollerdb.txt beside
// the settings. Each controller, plugged in already or later, arrives as
// SDL_CONTROLLERDEVICEADDED and is opened there.
void SdlPlatform::OpenControllers() {
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) return;  // no controllers: the keyboard plays
    padsUp_ = true;
    std::string db = ControllerMappingsFile();
    if (!db.empty() && access(db.c_str(), R_OK) == 0 && SDL_GameControllerAddMappingsFromFile(db.c_str()) < 0)
        std::fprintf(stderr, "tidebreaker: cannot read %s (%s); using SDL's own controller mappings\n", db.c_str(),
                     SDL_GetError());
}

void SdlPlatform::TranslatePad(const SDL_Event& e) {
    switch (e.type) {
        case SDL_CONTROLLERDEVICEADDED: {
            // `which` is the device index here; a controller already open is announced only once.
            SDL_GameController* c = SDL_GameControllerOpen(e.cdevice.which);
            if (!c) break;
            int32_t id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(c));
            if (pads_.count(id)) SDL_GameControllerClose(c);
            else pads_[id].controller = c;
            break;
        }
        case SDL_CONTROLLERDEVICEREMOVED: {
            // A controller pulled out while a button was down leaves nothing held.
            auto it = pads_.find(e.cdevice.which);
            if (it == pads_.end()) break;
            SDL_GameControllerClose(it->second.controller);
            pads_.erase(it);
            break;
        }
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP: {
            auto it = pads_.find(e.cbutton.which);
            if (it == pads_.end()) break;
            const bool down = e.type == SDL_CONTROLLERBUTTONDOWN;
            switch (e.cbutton.button) {
                case SDL_CONTROLLER_BUTTON_DPAD_LEFT: it->second.poll.Button(PollKey::Left, down); break;
                case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: it->second.poll.Button(PollKey::Right, down); break;
                case SDL_CONTROLLER_BUTTON_A: it->second.poll.Button(PollKey::Space, down); break;
                default: break;
            }
            if (down &&
                (e.cbutton.button == SDL_CONTROLLER_BUTTON_A || e.cbutton.button == SDL_CONTROLLER_BUTTON_START)) {
                InputEvent ev;
                ev.kind = InputEvent::Kind::PadPress;
                ev.pad = e.cbutton.button == SDL_CONTROLLER_BUTTON_A ? PadButton::A : PadButton::Start;
                pending_.push_back(ev);
            }
            break;
        }
        case SDL_CONTROLLERAXISMOTION: {
            auto it = pads_.find(e.caxis.which);
            if (it != pads_.end() && e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX) it->second.poll.Stick(e.caxis.value);
            break;
        }
        default: break;
    }
}

void SdlPlatform::OpenAudio() {
    audioTried_ = true;
    bool ok = WithStderrSilenced([this] { return SDL_InitSubSystem(SDL_INIT_AUDIO) == 0 && effects_.Open(); });
    if (!ok) {
        std::fprintf(stderr, "tidebreaker: no sound device (%s); playing without sound effects\n", SDL_GetError());
        audioWarned_ = true;
        // Left up, SDL's audio would go on looking for a device in a thread of its own all game long.
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return;
    }
    audioUp_ = true;
    ApplySoundLevels();
}

int64_t SdlPlatform::Tick() { return static_cast<int64_t>(SDL_GetTicks64()); }

bool SdlPlatform::KeyHeld(PollKey k) {
    static const SDL_Scancode codes[3] = {SDL_SCANCODE_LEFT, SDL_SCANCODE_RIGHT, SDL_SCANCODE_SPACE};
    int i = static_cast<int>(k);
    const Uint8* state = SDL_GetKeyboardState(nullptr);
    bool r = state[codes[i]] != 0 || latched_[i];
    latched_[i] = false;
    // Every controller is asked, so each forgets its own press at this poll.
    for (auto& kv : pads_) r = kv.second.poll.Take(k) || r;
    return r;
}

uint32_t SdlPlatform::SdlWindowId(WindowId w) const {
    const Win& win = w == WindowId::High ? high_ : main_;
    return win.window ? SDL_GetWindowID(win.window) : 0;
}

WindowId SdlPlatform::Which(uint32_t windowId) const {
    if (high_.window && SDL_GetWindowID(high_.window) == windowId) return WindowId::High;
    return WindowId::Main;
}

void SdlPlatform::Translate(const SDL_Event& e) {
    InputEvent ev;
    using K = InputEvent::Kind;
    switch (e.type) {
        case SDL_QUIT:
            ev.kind = K::Close;
            pending_.push_back(ev);
            break;
        case SDL_RENDER_TARGETS_RESET:
        case SDL_RENDER_DEVICE_RESET:
            // The textures may have lost their pictures: the next present sends the whole image.
            main_.holdsPresented = high_.holdsPresented = false;
            break;
        case SDL_KEYDOWN: {
            ev.window = Which(e.key.windowID);
            // The steering keys count by physical position, whatever the layout.
            SDL_Scancode sc = e.key.keysym.scancode;
            ev.key = static_cast<int>(sc);
            ev.repeat = e.key.repeat != 0;
            // The character it types, if any, follows as SDL_TEXTINPUT and comes from this key.
            lastKeyDown_ = ev.key;
            lastKeyRepeat_ = ev.repeat;
            if (!e.key.repeat) {
                if (sc == SDL_SCANCODE_LEFT) latched_[0] = true;
                if (sc == SDL_SCANCODE_RIGHT) latched_[1] = true;
                if (sc == SDL_SCANCODE_SPACE) latched_[2] = true;
            }
            SDL_Keycode kc = e.key.keysym.sym;
            // F11 and Alt+Enter belong to the window, not to the game: Enter would pause it.
            if (kc == SDLK_F11 || ((kc == SDLK_RETURN || kc == SDLK_KP_ENTER) && (e.key.keysym.mod & KMOD_ALT))) {
                if (!e.key.repeat) ToggleFullscreen();
                lastKeyDown_ = 0;
                lastKeyRepeat_ = false;
                break;
            }
            // F12 saves the window's picture; the game never sees it.
            if (kc == SDLK_F12) {
                if (!e.key.repeat) TakeScreenshot(ev.window == WindowId::High ? high_ : main_);
                lastKeyDown_ = 0;
                lastKeyRepeat_ = false;
                break;
            }
            // M switches the sound, except while the name box takes text, where M types.
            if (kc == SDLK_m && !SDL_IsTextInputActive() && !(e.key.keysym.mod & (KMOD_CTRL | KMOD_ALT | KMOD_GUI))) {
                if (!e.key.repeat) {
                    settings_.muted = !settings_.muted;
                    SaveSettingsNow();
                    ApplySoundLevels();
                }
                break;
            }
            int code = 0;
            if (kc == SDLK_ESCAPE) code = 27;
            else if (kc == SDLK_RETURN || kc == SDLK_KP_ENTER) code = 13;
            else if (kc == SDLK_BACKSPACE) code = 8;
            if (code) {
                ev.kind = K::KeyPress;
                ev.code = code;
                pending_.push_back(ev);
                lastKeyDown_ = 0;  // these type no text
                lastKeyRepeat_ = false;
                break;
            }
            EditKey edit = EditKey::None;
            if (sc == SDL_SCANCODE_LEFT) edit = EditKey::Left;
            else if (sc == SDL_SCANCODE_RIGHT) edit = EditKey::Right;
            else if (sc == SDL_SCANCODE_HOME) edit = EditKey::Home;
            else if (sc == SDL_SCANCODE_END) edit = EditKey::End;
            else if (sc == SDL_SCANCODE_DELETE) edit = EditKey::Delete;
            if (edit != EditKey::None && SDL_IsTextInputActive()) {
                ev.kind = K::EditKey;
                ev.edit = edit;
                pending_.push_back(ev);
            }
            break;
        }
        case SDL_KEYUP:
            if (static_cast<int>(e.key.keysym.scancode) == lastKeyDown_) {
                lastKeyDown_ = 0;
                lastKeyRepeat_ = false;
            }
            break;
        case SDL_TEXTINPUT: {
            // Characters count only while the name box has the focus.
            if (!SDL_IsTextInputActive()) break;
            ev.window = Which(e.text.windowID);
            ev.key = lastKeyDown_;
            ev.repeat = lastKeyRepeat_;
            lastKeyDown_ = 0;
            lastKeyRepeat_ = false;
            const std::string text = e.text.text;
            for (size_t i = 0; i < text.size();) {
                unsigned char c = static_cast<unsigned char>(text[i]);
                size_t n = Utf8Length(c);
                InputEvent ch = ev;
                ch.kind = K::KeyPress;
                ch.text = text.substr(i, n);
                ch.code = c;
                pending_.push_back(ch);
                i += n;
            }
            break;
        }
        case SDL_MOUSEBUTTONUP:
            if (e.button.button != SDL_BUTTON_LEFT) break;
            ev.kind = K::Click;
            ev.window = Which(e.button.windowID);
            // A click on the black border reaches nothing.
            if (ToGame(ev.window == WindowId::High ? high_ : main_, e.button.x, e.button.y, ev.x, ev.y))
                pending_.push_back(ev);
            break;
        case SDL_MOUSEMOTION: {
            ev.kind = K::MouseMove;
            ev.window = Which(e.motion.windowID);
            Win& w = ev.window == WindowId::High ? high_ : main_;
            UseCursorFactor(PlacePictureOf(w).factor);
            if (ToGame(w, e.motion.x, e.motion.y, ev.x, ev.y)) {
                pending_.push_back(ev);
            } else if (arrowCursor_ && SDL_GetCursor() != arrowCursor_) {
                customShown_ = false;
                SDL_SetCursor(arrowCursor_);
            }
            break;
        }
        case SDL_CONTROLLERDEVICEADDED:
        case SDL_CONTROLLERDEVICEREMOVED:
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP:
        case SDL_CONTROLLERAXISMOTION: TranslatePad(e); break;
        case SDL_WINDOWEVENT:
            ev.window = Which(e.window.windowID);
            switch (e.window.event) {
                case SDL_WINDOWEVENT_MINIMIZED:
                    ev.kind = K::Minimized;
                    pending_.push_back(ev);
                    // A minimized game is silent until it is restored.
                    if (ev.window == WindowId::Main) {
                        minimized_ = true;
                        ApplySoundLevels();
                    }
                    break;
                case SDL_WINDOWEVENT_RESTORED:
                    ev.kind = K::Restored;
                    pending_.push_back(ev);
                    if (ev.window == WindowId::Main) {
                        minimized_ = false;
                        ApplySoundLevels();
                    }
                    break;
                case SDL_WINDOWEVENT_CLOSE:
                    ev.kind = K::Close;
                    pending_.push_back(ev);
                    break;
                case SDL_WINDOWEVENT_FOCUS_GAINED:
                    ev.kind = K::Activated;
                    pending_.push_back(ev);
                    break;
                case SDL_WINDOWEVENT_FOCUS_LOST:
                    // Play pauses when the player turns to another window, unless the settings say
                    // not. A window the game hides (the high-score window's close box) gives the
                    // keyboard up by itself: no one turned away.
                    if (settings_.pauseOnFocusLoss &&
                        (SDL_GetWindowFlags(SDL_GetWindowFromID(e.window.windowID)) & SDL_WINDOW_SHOWN)) {
                        ev.kind = K::FocusLost;
                        pending_.push_back(ev);
                    }
                    break;
                case SDL_WINDOWEVENT_EXPOSED:
                    // The texture still holds the last finished image.
                    Draw(ev.window == WindowId::High ? high_ : main_);
                    break;
                case SDL_WINDOWEVENT_SIZE_CHANGED:
                    // The picture is placed anew in the new size; the game re-imposes the main
                    // window's own size, since without a window manager nothing else does.
                    Draw(ev.window == WindowId::High ? high_ : main_);
                    if (ev.window == WindowId::Main) {
                        ev.kind = K::Resized;
                        pending_.push_back(ev);
                    }
                    break;
                default: break;
            }
            break;
        default: break;
    }
}

bool SdlPlatform::NextEvent(InputEvent& ev) {
    if (pending_.empty()) {
        // Asking the display server costs a round of system calls, and a frame yields several times
        // within the same millisecond: ask once per tick, and in between take what SDL holds already
        // (what the waits fetched and what was pushed).
        const int64_t now = Tick();
        if (now != lastPumpTick_) {
            lastPumpTick_ = now;
            SDL_PumpEvents();
            PollPadsWhenDue();
        }
        SDL_Event e;
        while (pending_.empty() && SDL_PeepEvents(&e, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0) Translate(e);
    }
    if (pending_.empty()) return false;
    ev = pending_.front();
    pending_.pop_front();
    return true;
}

void SdlPlatform::ReapChildren() {
    std::erase_if(children_, [this](long id) {
        int exitCode = 0;
        if (!os::ProgramEnded(id, exitCode)) return false;
        // The opener found no browser (xdg-open says so by its status): the player learns where
        // the page is.
        if (id == pageOpener_ && exitCode != 0)
            std::fprintf(stderr, "tidebreaker: no browser opened the game's page; it is %s\n", pagePath_.c_str());
        return true;
    });
}

int64_t SdlPlatform::PadPollEveryMs() const { return pads_.empty() ? kPlugCheckMs : kPadPollMs; }

// Asks SDL for the controllers' news when it is due; true when that brought events.
bool SdlPlatform::PollPadsWhenDue() {
    if (!pollPadsHere_ || !padsUp_) return false;
    const int64_t now = Tick();
    if (lastPadPoll_ >= 0 && now - lastPadPoll_ < PadPollEveryMs()) return false;
    lastPadPoll_ = now;
    SDL_GameControllerUpdate();
    return SDL_HasEvents(SDL_FIRSTEVENT, SDL_LASTEVENT) == SDL_TRUE;
}

void SdlPlatform::WaitUntil(int64_t until) {
    ReapChildren();
    if (!pending_.empty()) return;
    SDL_Event e;
    for (;;) {
        EndFlashWhenDue();
        effects_.CloseWhenQuiet();
        int64_t wait = -1;  // milliseconds; -1 for no limit
        if (until >= 0) {
            int64_t now = Tick();
            if (until <= now) return;
            wait = until - now;
        }
        // Woken early to reap a launched program, to end a screenshot's flash on time, or to look
        // at the controllers, whose presses wake no wait by themselves.
        bool early = false;
        const auto wakeWithin = [&](int64_t ms) {
            if (wait >= 0 && wait <= ms) return;
            wait = std::max<int64_t>(1, ms);
            early = true;
        };
        if (!children_.empty()) wakeWithin(kReapEveryMs);
        if (flashed_) wakeWithin(flashEnds_ - Tick());
        if (pollPadsHere_ && padsUp_) wakeWithin(lastPadPoll_ < 0 ? 0 : lastPadPoll_ + PadPollEveryMs() - Tick());
        // And to close the sound device once it has been quiet long enough.
        if (const int64_t quiet = effects_.QuietDue(); quiet >= 0) wakeWithin(quiet - Tick());
        if (wait < 0 ? SDL_WaitEvent(&e) : SDL_WaitEventTimeout(&e, static_cast<int>(wait))) {
            Translate(e);
            return;
        }
        if (!early) return;
        ReapChildren();
        if (PollPadsWhenDue()) return;  // what they said comes at the next look at the events
    }
}

// The window's picture as presented, unscaled and at its scale, into the player's pictures folder;
// a line on stderr says where, and a short flash of the window that it was taken.
void SdlPlatform::TakeScreenshot(Win& w) {
    if (!w.renderer || !w.texture) return;
    const Placement p = PlacePictureOf(w);
    RgbPicture shown;
    shown.width = w.texW * p.factor;
    shown.height = w.texH * p.factor;
    shown.rgb.resize(static_cast<size_t>(shown.width) * static_cast<size_t>(shown.height) * 3);
    // Read back what the renderer draws, before it is presented (after, the buffer is undefined).
    const SDL_Rect picture{p.x, p.y, shown.width, shown.height};
    SDL_SetRenderDrawColor(w.renderer, 0, 0, 0, 255);
    SDL_RenderClear(w.renderer);
    SDL_RenderCopy(w.renderer, w.texture, nullptr, &picture);
    const bool read =
        SDL_RenderReadPixels(w.renderer, &picture, SDL_PIXELFORMAT_RGB24, shown.rgb.data(), shown.width * 3) == 0;
    const std::string folder = PicturesFolder();
    std::string error = read ? "" : SDL_GetError();
    std::vector<std::string> saved;
    if (read && !folder.empty()) saved = SaveScreenshot(folder + "/tidebreaker", shown, p.factor, error);
    if (saved.empty()) {
        std::fprintf(stderr, "tidebreaker: cannot save a screenshot in %s (%s)\n",
                     folder.empty() ? "a pictures folder" : (folder + "/tidebreaker").c_str(),
                     folder.empty() ? "no home folder" : error.c_str());
        Draw(w);
        return;
    }
    std::string line = "tidebreaker: screenshot saved as " + saved[0];
    if (saved.size() > 1) line += " and, as shown, " + saved[1].substr(saved[1].rfind('/') + 1);
    std::fprintf(stderr, "%s\n", line.c_str());
    flashed_ = &w;
    flashEnds_ = Tick() + kFlashMs;
    Draw(w);
}

void SdlPlatform::EndFlashWhenDue() {
    if (!flashed_ || Tick() < flashEnds_) return;
    Win* w = flashed_;
    flashed_ = nullptr;
    Draw(*w);
}

uint64_t SdlPlatform::SeedEntropy() {
    return SDL_GetPerformanceCounter() ^
           static_cast<uint64_t>(std::chrono::system_clock::now().time_since_epoch().count());
}

void SdlPlatform::Show(Win& w, const Image& img) {
    if (!w.renderer || img.width <= 0) return;
    if (!w.texture || w.texW != img.width || w.texH != img.height) {
        if (w.texture) SDL_DestroyTexture(w.texture);
        // 0x00BBGGRR words, as the game keeps its colours.
        w.texture =
            SDL_CreateTexture(w.renderer, SDL_PIXELFORMAT_XBGR8888, SDL_TEXTUREACCESS_STREAMING, img.width, img.height);
        w.texW = img.width;
        w.texH = img.height;
        if (!w.texture) return;
    }
    SDL_UpdateTexture(w.texture, nullptr, img.pixels.data(), img.width * 4);
    w.holdsPresented = false;
    Draw(w);
}

// The last finished image, scaled by the largest whole factor that fits the window's drawable and
// centred on black: exactly the window at its own scale, the letterboxed picture in fullscreen.
void SdlPlatform::Draw(Win& w) {
    if (!w.renderer || !w.texture) return;
    Placement p = PlacePictureOf(w);
    SDL_Rect dst{p.x, p.y, w.texW * p.factor, w.texH * p.factor};
    SDL_SetRenderDrawColor(w.renderer, 0, 0, 0, 255);
    SDL_RenderClear(w.renderer);
    SDL_RenderCopy(w.renderer, w.texture, nullptr, &dst);
    if (flashed_ == &w && Tick() < flashEnds_) {
        // A screenshot was just taken: the picture shows lighter for a moment.
        SDL_SetRenderDrawBlendMode(w.renderer, SDL_BLENDMODE_BLEND);
        SDL_SetRenderDrawColor(w.renderer, 255, 255, 255, 128);
        SDL_RenderFillRect(w.renderer, &dst);
        SDL_SetRenderDrawBlendMode(w.renderer, SDL_BLENDMODE_NONE);
    }
    SDL_RenderPresent(w.renderer);
}

Placement SdlPlatform::PlacePictureOf(Win& w) {
    int outW = 0, outH = 0;
    if (!w.renderer || SDL_GetRendererOutputSize(w.renderer, &outW, &outH) != 0) return Placement();
    return PlacePicture(outW, outH, w.gameW, w.gameH);
}

bool SdlPlatform::ToGame(Win& w, int x, int y, int& gameX, int& gameY) {
    int winW = 0, winH = 0, outW = 0, outH = 0;
    if (!w.window || !w.renderer || SDL_GetRendererOutputSize(w.renderer, &outW, &outH) != 0) return false;
    SDL_GetWindowSize(w.window, &winW, &winH);
    return WindowToGame(PlacePicture(outW, outH, w.gameW, w.gameH), w.gameW, w.gameH, winW, winH, outW, outH, x, y,
                        gameX, gameY);
}

void SdlPlatform::ToggleFullscreen() {
    if (!main_.window) return;
    fullscreen_ = !fullscreen_;
    // Desktop fullscreen: no change of video mode, the picture scaled as far as whole factors go.
    SDL_SetWindowFullscreen(main_.window, fullscreen_ ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
    if (!fullscreen_) {
        SetMainWindowSize();
        // Opened on the whole screen, the window learns its frame only now.
        const int wanted = scale_;
        FitMainWindow();
        if (scale_ < wanted) {
            SayScaleDoesNotFit(wanted);
            if (settings_.scale == wanted) settings_.scale = saved_.scale;
        }
    }
    Draw(main_);
    settings_.fullscreen = fullscreen_;
    SaveSettingsNow();
}

// The custom pointer is drawn at the picture's scale, so it keeps its size against what it points at.
void SdlPlatform::UseCursorFactor(int factor) {
    if (factor == cursorFactor_ || cursorPicture_.width <= 0) return;
    RgbaPicture big;
    big.width = cursorPicture_.width * factor;
    big.height = cursorPicture_.height * factor;
    big.rgba.resize(static_cast<size_t>(big.width) * static_cast<size_t>(big.height) * 4);
    for (int y = 0; y < big.height; ++y)
        for (int x = 0; x < big.width; ++x)
            for (int c = 0; c < 4; ++c)
                big.rgba[(static_cast<size_t>(y) * static_cast<size_t>(big.width) + static_cast<size_t>(x)) * 4 +
                         static_cast<size_t>(c)] =
                    cursorPicture_.rgba[(static_cast<size_t>(y / factor) * static_cast<size_t>(cursorPicture_.width) +
                                         static_cast<size_t>(x / factor)) *
                                            4 +
                                        static_cast<size_t>(c)];
    SDL_Surface* s = SurfaceFromRgba(big);
    if (!s) return;
    SDL_Cursor* made = SDL_CreateColorCursor(s, 0, 0);
    SDL_FreeSurface(s);
    if (!made) return;
    if (customShown_) SDL_SetCursor(made);
    if (customCursor_) SDL_FreeCursor(customCursor_);
    customCursor_ = made;
    cursorFactor_ = factor;
}

void SdlPlatform::Present(WindowId id, const Image& img) {
    Win& w = id == WindowId::High ? high_ : main_;
    Show(w, img);
    w.holdsPresented = w.texture != nullptr;
    if (!audioTried_) OpenAudio();
}

// Only the blocks that changed go to the texture; the rest of it still holds the last image.
void SdlPlatform::PresentChanged(WindowId id, const Image& img, const std::vector<PixelRect>& changed) {
    Win& w = id == WindowId::High ? high_ : main_;
    if (!w.holdsPresented || !w.texture || w.texW != img.width || w.texH != img.height) {
        Present(id, img);
        return;
    }
    const auto update = [&](int x0, int y0, int x1, int y1) {
        const SDL_Rect area{x0, y0, x1 - x0, y1 - y0};
        SDL_UpdateTexture(
            w.texture, &area,
            &img.pixels[static_cast<size_t>(y0) * static_cast<size_t>(img.width) + static_cast<size_t>(x0)],
            img.width * 4);
    };
    int bx0 = img.width, by0 = img.height, bx1 = 0, by1 = 0;  // the blocks' bounds
    for (const PixelRect& r : changed) {
        const int x0 = std::max(r.x0, 0), y0 = std::max(r.y0, 0);
        const int x1 = std::min(r.x1, img.width), y1 = std::min(r.y1, img.height);
        if (x0 >= x1 || y0 >= y1) continue;
        if (!w.oneUpdatePerFrame) {
            update(x0, y0, x1, y1);
            continue;
        }
        bx0 = std::min(bx0, x0);
        by0 = std::min(by0, y0);
        bx1 = std::max(bx1, x1);
        by1 = std::max(by1, y1);
    }
    if (w.oneUpdatePerFrame && bx0 < bx1 && by0 < by1) update(bx0, by0, bx1, by1);
    Draw(w);
}

void SdlPlatform::ShowHighWindow(bool shown, bool ownedByMain) {
    (void)ownedByMain;  // SDL2 knows no owner that is not modal; the window stays independent
    if (shown && !high_.window &&
        !CreateWindow(high_, "High Score", kHighW, kHighH, "icon_high.png", SDL_WINDOW_HIDDEN))
        return;
    if (!high_.window) return;
    if (shown) {
        // Beside the main picture where the screen has room, clear of the title's buttons.
        int mx = 0, my = 0, winW = 0, winH = 0, outW = 0, outH = 0;
        SDL_GetWindowPosition(main_.window, &mx, &my);
        SDL_GetWindowSize(main_.window, &winW, &winH);
        const Rect usable = UsableArea(SDL_GetWindowDisplayIndex(main_.window));
        Rect picture{mx, my, winW, winH};
        if (SDL_GetRendererOutputSize(main_.renderer, &outW, &outH) == 0 && outW > 0 && outH > 0) {
            Placement p = PlacePicture(outW, outH, kMainW, kMainH);
            picture = Rect{mx + p.x * winW / outW, my + p.y * winH / outH, kMainW * p.factor * winW / outW,
                           kMainH * p.factor * winH / outH};
        }
        int w = 0, h = 0;
        SDL_GetWindowSize(high_.window, &w, &h);
        // The window manager tells a window's frame once it has framed it: at the first showing
        // the window is placed again when it has.
        Frame frame = FrameOf(high_);
        Rect at = PlaceBeside(usable, picture, w, h, frame);
        SDL_SetWindowPosition(high_.window, at.x, at.y);
        SDL_ShowWindow(high_.window);
        if (Frame now = FrameOf(high_); !(now == frame)) {
            at = PlaceBeside(usable, picture, w, h, now);
            SDL_SetWindowPosition(high_.window, at.x, at.y);
        }
        SDL_RaiseWindow(high_.window);
    } else {
        SDL_HideWindow(high_.window);
    }
}

void SdlPlatform::SetCaption(const std::string& caption) {
    if (main_.window) SDL_SetWindowTitle(main_.window, caption.c_str());
}

void SdlPlatform::SetMainWindowSize() {
    if (!main_.window) return;
    if (fullscreen_ || (SDL_GetWindowFlags(main_.window) & (SDL_WINDOW_MINIMIZED | SDL_WINDOW_FULLSCREEN))) return;
    int w = 0, h = 0;
    SDL_GetWindowSize(main_.window, &w, &h);
    if (w != kMainW * scale_ || h != kMainH * scale_) SDL_SetWindowSize(main_.window, kMainW * scale_, kMainH * scale_);
}

void SdlPlatform::SetPointer(bool custom) {
    if (custom && cursorFactor_ == 0) UseCursorFactor(PlacePictureOf(main_).factor);
    customShown_ = custom && customCursor_;
    SDL_Cursor* c = customShown_ ? customCursor_ : arrowCursor_;
    if (c && SDL_GetCursor() != c) SDL_SetCursor(c);
}

void SdlPlatform::SetTextInput(bool on) {
    if (on && !SDL_IsTextInputActive()) SDL_StartTextInput();
    if (!on && SDL_IsTextInputActive()) SDL_StopTextInput();
}

void SdlPlatform::ShowError(const std::string& message) {
    os::EndAtOnceOnStop endAtOnce;
    // The message shows once: in SDL's box, alone and centred on the screen, with the empty game
    // window out of the way (SDL would place a box tied to it off to the side).
    std::string boxText;
    for (const std::string& line :
         WrapWords(message, [](const std::string& l) { return CountCharacters(l) <= kBoxColumns; }))
        boxText += (boxText.empty() ? "" : "\n") + line;
    if (main_.window) SDL_HideWindow(main_.window);
    if (SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, "Tidebreaker I", boxText.c_str(), nullptr) == 0) return;
    if (!main_.window) return;
    // Where the system offers no message box (an X server without core fonts, for instance), the
    // window itself shows the message until the player closes it, presses a key or clicks.
    SDL_ShowWindow(main_.window);
    Image img;
    img.width = kMainW;
    img.height = kMainH;
    img.pixels.assign(static_cast<size_t>(kMainW) * kMainH, 0xF0F0F0);
    FontSpec head, body;
    head.bold = true;
    head.hundredthsPt = 975;
    int y = 20;
    auto draw = [&](const FontSpec& f, const std::string& line) {
        TextImage t = Text().Render(f, line);
        for (int ty = 0; ty < t.height && y + ty < kMainH; ++ty)
            for (int tx = 0; tx < t.width && 16 + tx < kMainW; ++tx) {
                uint32_t a =
                    t.coverage[static_cast<size_t>(ty) * static_cast<size_t>(t.width) + static_cast<size_t>(tx)];
                uint32_t& px = img.pixels[static_cast<size_t>(y + ty) * kMainW + static_cast<size_t>(16 + tx)];
                uint32_t grey = (0xF0 * (255 - a)) / 255;  // black ink over the light grey
                px = grey | (grey << 8) | (grey << 16);
            }
        y += std::max(t.height, Text().Height(f)) + 2;
    };
    draw(head, "Tidebreaker I cannot start");
    y += 8;
    for (const std::string& line :
         WrapWords(message, [&](const std::string& l) { return Text().Width(body, l) <= kMainW - 32; }))
        draw(body, line);
    y += 12;
    draw(body, "Press a key, click, or close the window.");
    Show(main_, img);
    SDL_Event e;
    while (SDL_WaitEvent(&e)) {
        if (e.type == SDL_QUIT || e.type == SDL_KEYDOWN || e.type == SDL_MOUSEBUTTONUP) break;
        if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_CLOSE) break;
        if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_EXPOSED) Show(main_, img);
    }
}

void SdlPlatform::PlayWave(const std::string& path) {
    if (!audioTried_) OpenAudio();  // a sound before any picture: the device is needed now
    if (!audioUp_) return;
    auto it = sounds_.find(path);
    if (it == sounds_.end()) {
        std::unique_ptr<EffectsMixer::Sound> sound = effects_.Load(path);
        if (!sound && !audioWarned_) {
            std::fprintf(stderr, "tidebreaker: cannot play %s (%s); that effect stays silent\n", path.c_str(),
                         SDL_GetError());
            audioWarned_ = true;
        }
        it = sounds_.emplace(path, std::move(sound)).first;
    }
    if (it->second && !effects_.Play(*it->second)) {
        // The device closed in a quiet stretch would not open again (the sound server went away).
        std::fprintf(stderr, "tidebreaker: the sound device is gone (%s); playing without sound effects\n",
                     SDL_GetError());
        audioUp_ = false;
        effects_.Close();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
}

void SdlPlatform::StopWave() { effects_.Halt(); }

// Launched programs are reaped one by one in the waits; SIGCHLD keeps its default, so the
// processes SDL itself starts and waits for (its X11 message box) are left to SDL.
// The program (the music companion) hears the music level on its standard input, a socket of
// ours: one line "level N" (0..100) now and at every change.
bool SdlPlatform::Launch(const std::string& program, const std::string& arg) {
    ReapChildren();
    int ends[2] = {-1, -1};
    if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends) != 0) ends[0] = ends[1] = -1;
    const long pid = os::StartProgram(program, arg.empty() ? std::vector<std::string>{} : std::vector{arg}, ends[1]);
    if (ends[1] >= 0) close(ends[1]);
    if (pid > 0) children_.push_back(pid);
    // An earlier companion hears nothing more; it ends with its "close" or with the game.
    if (musicLevelFd_ >= 0) close(musicLevelFd_);
    musicLevelFd_ = pid > 0 ? ends[0] : -1;
    if (pid <= 0 && ends[0] >= 0) close(ends[0]);
    sentMusicLevel_ = -1;
    ApplySoundLevels();
    return pid > 0;
}

// The effects' and the music's levels as the player set them, nothing while muted or minimized.
void SdlPlatform::ApplySoundLevels() {
    const bool silent = settings_.muted || minimized_;
    const int effects = silent ? 0 : std::clamp(settings_.effectsLevel, 0, 100);
    const int music = silent ? 0 : std::clamp(settings_.musicLevel, 0, 100);
    effects_.SetVolume((effects * EffectsMixer::kMaxVolume + 50) / 100);
    TellMusicLevel(music);
}

void SdlPlatform::TellMusicLevel(int level) {
    if (musicLevelFd_ < 0 || level == sentMusicLevel_) return;
    std::string line = "level " + std::to_string(level) + "\n";
    // Never blocks and never raises SIGPIPE: a companion that is gone just misses the line.
    if (send(musicLevelFd_, line.data(), line.size(), MSG_NOSIGNAL | MSG_DONTWAIT) == static_cast<ssize_t>(line.size()))
        sentMusicLevel_ = level;
}

bool SdlPlatform::OpenPage(const std::string& path) {
    ReapChildren();
    // Where an opener shows it, its exit status tells whether a browser did (ReapChildren).
    std::string why;
    const long opener = os::OpenPage(path, why);
    if (opener > 0) children_.push_back(opener);
    if (opener < 0) std::fprintf(stderr, "tidebreaker: %s; it is %s\n", why.c_str(), path.c_str());
    pageOpener_ = opener;
    pagePath_ = path;
    return opener >= 0;
}
std::string SdlPlatform::TodayShortDate() { return os::ShortDateToday(); }
bool SdlPlatform::IsOnlyInstance() { return TakeInstanceLock() == InstanceLock::Taken; }
