// Everything that crosses the seam between the game and the outside world. The game talks only
// to this interface; platform/sdl implements it with a real window and devices, platform/sim with a
// simulated clock, scripted input and in-memory images for tests and tools.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "base/may_not_return.hpp"

enum class WindowId : uint8_t { Main, High };

enum class PollKey : uint8_t { Left, Right, Space };

// A game controller's buttons that act on the screens: the south button (A) and Start. Steering
// and the charge's release reach the game through the key poll instead.
enum class PadButton : uint8_t { A, Start };

// Keys that edit text but produce no character of their own.
enum class EditKey : uint8_t { None, Left, Right, Home, End, Delete };

struct InputEvent {
    enum class Kind : uint8_t {
        KeyPress,   // a character code: 27 Esc, 13 Enter, 8 Backspace, or a printable character
        EditKey,    // caret movement in the focused text box
        Click,      // left click at client pixel (x, y) of `window`
        MouseMove,  // pointer moved to client pixel (x, y) of `window`
        Minimized,
        Restored,
        Close,      // the close box of `window`
        Activated,  // `window` became the active window
        Resized,    // the main window's size was changed from outside (no window manager kept it)
        PadPress,   // a game controller's button `pad` pressed
        FocusLost,  // `window` lost the keyboard (told only where the settings pause on that);
                    // Activated says where it went, when to a window of the game
    };
    Kind kind = Kind::KeyPress;
    WindowId window = WindowId::Main;
    int code = 0;      // KeyPress: character code (text: first byte of `text`)
    std::string text;  // KeyPress: the typed character as UTF-8 (empty for 27, 13, 8)
    EditKey edit = EditKey::None;
    // KeyPress and EditKey: the physical key the press came from (0 when not known), and whether
    // it is the keyboard's auto-repeat of a key held down rather than a fresh press.
    int key = 0;
    bool repeat = false;
    int x = 0, y = 0;
    PadButton pad = PadButton::A;  // PadPress: which button
};

// A font as the game names it; the platform chooses the installed face that stands in for it.
struct FontSpec {
    const char* family = "Arial";  // "Arial", "Tahoma" or "Verdana"
    int16_t hundredthsPt = 825;    // 8.25 pt
    bool bold = false;
    bool underline = false;
    bool operator==(const FontSpec& o) const;
};

// Text rendered as coverage: 0 = background, 255 = full ink.
struct TextImage {
    int width = 0, height = 0;
    std::vector<uint8_t> coverage;
};

// A finished 32-bit image, red in the low byte (0x00BBGGRR).
struct Image {
    int width = 0, height = 0;
    std::vector<uint32_t> pixels;
};

// A block of pixels, [x0, x1) x [y0, y1).
struct PixelRect {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    bool operator==(const PixelRect&) const = default;
};

// An RGBA picture as loaded from a file (bytes R, G, B, A per pixel).
struct RgbaPicture {
    int width = 0, height = 0;
    std::vector<uint8_t> rgba;
};

class Platform {
public:
    virtual ~Platform() = default;

    // --- time, input, events ---
    virtual int64_t Tick() = 0;  // milliseconds since an arbitrary start
    // Down now or pressed since the last poll of k, on the keyboard or a game controller (d-pad,
    // left stick, south button for the space bar).
    virtual bool KeyHeld(PollKey k) = 0;
    virtual bool NextEvent(InputEvent& ev) = 0;  // takes the next pending event, if any
    // Sleeps until `tick` or an event; tick < 0: no limit. A simulation's driver may end the
    // program from here.
    MAY_NOT_RETURN virtual void WaitUntil(int64_t tick) = 0;
    virtual uint64_t SeedEntropy() = 0;  // bits for reseeding the random source

    // --- windows ---
    virtual void Present(WindowId w, const Image& img) = 0;
    // The same, when the image differs from the last one presented for `w` only inside `changed`:
    // a platform may copy just those blocks to the screen. By default the whole image.
    virtual void PresentChanged(WindowId w, const Image& img, const std::vector<PixelRect>& changed) {
        (void)changed;
        Present(w, img);
    }
    virtual void ShowHighWindow(bool shown, bool ownedByMain) = 0;
    virtual void SetMainWindowSize() = 0;                    // re-imposes the fixed size; failures ignored
    virtual void SetPointer(bool custom) = 0;                // the click areas' own pointer, or the arrow
    virtual void SetTextInput(bool on) = 0;                  // character input while the name box has focus
    virtual void ShowError(const std::string& message) = 0;  // a message box where one can be shown

    // --- text ---
    virtual TextImage RenderText(const FontSpec& font, const std::string& utf8) = 0;
    virtual int TextWidth(const FontSpec& font, const std::string& utf8) = 0;
    virtual int TextHeight(const FontSpec& font) = 0;

    // --- files and programs ---
    // Folder of the pictures (assets/pictures/), sound effects (sound/*.wav) and page (page/): the
    // program folder of a build, the shared data folder of an installed copy.
    virtual std::string AssetDir() = 0;
    // Folder of the music companion sound/mp and the mark `installed`, and of data.dat and
    // sound/setup.txt where they stay beside the program.
    virtual std::string DataDir() = 0;
    virtual bool LoadPicture(const std::string& path, RgbaPicture& out, std::string& error) = 0;
    virtual void PlayWave(const std::string& path) = 0;  // one channel: cuts what plays
    virtual void StopWave() = 0;
    // No shell, no wait; `arg` is the program's one argument, none when empty. The real platform
    // tells the program (the music companion) the player's music level on its standard input.
    virtual bool Launch(const std::string& program, const std::string& arg) = 0;
    virtual bool OpenPage(const std::string& path) = 0;  // the player's browser, no wait
    virtual std::string TodayShortDate() = 0;            // the locale's short date
    // False when this user's game already runs, or when no lock can be had to tell.
    virtual bool IsOnlyInstance() = 0;
    // The program folder is an installed copy (it holds the file `installed`): it is not the
    // player's, so the player's files live in the player's own folders even where it can be written.
    virtual bool InstalledCopy() = 0;

    // --- the game's files: data.dat and sound/setup.txt ---
    // Reads at most `max` bytes of the regular file, creating it empty when missing; never blocks
    // on a FIFO, never follows a link. False when it cannot be opened or read (then `bytes` is
    // empty): a file the game could not read, it never replaces.
    virtual bool ReadOrCreateFile(const std::string& path, std::string& bytes, size_t max) = 0;
    // Puts `bytes` in place of the file: a temporary file, synced, renamed over the old one (the
    // file rewritten in place where its folder takes no new file, never through a link). False when
    // the new content is not in place (disk full, folder or file not writable): the old file stays whole.
    virtual bool ReplaceFile(const std::string& path, const std::string& bytes) = 0;
    // Makes `bytes` the whole content of the file, created or emptied first; false on failure.
    virtual bool WriteWholeFile(const std::string& path, const std::string& bytes) = 0;
    virtual bool FileWritable(const std::string& path) = 0;     // an existing regular file we may write
    virtual bool FolderTakesFiles(const std::string& dir) = 0;  // a new file can be made there, tried for real
    // The player's own data folder ($XDG_DATA_HOME/tidebreaker or ~/.local/share/tidebreaker),
    // missing folders made private to the user; empty when there is no home.
    virtual std::string UserDataFolder() = 0;
    // The player's folder for what lasts a session ($XDG_RUNTIME_DIR/tidebreaker, else
    // $XDG_CACHE_HOME/tidebreaker or ~/.cache/tidebreaker), made private; empty when there is none.
    virtual std::string UserRuntimeFolder() = 0;
};
