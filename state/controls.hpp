// The two windows' controls and the four timers as plain data. Handlers and the painter read and
// set these fields directly; geometry is kept in twips (15 to the pixel) as the game states it.
// A clickable control and a timer carry the procedure they run, which the runtime fills in.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "base/flag.hpp"
#include "platform/platform.hpp"

struct Game;

// A procedure the window system runs: a click's or a timer's handler, or the runtime's yield.
// Any of them MAY_NOT_RETURN: it may start a new run of the frame loop or end the program.
using Handler = void (*)(Game&);

constexpr int32_t kTwipsPerPixel = 15;
constexpr int32_t Px(int32_t pixels) { return pixels * kTwipsPerPixel; }

// 24-bit colour, red in the low byte.
constexpr int32_t RGB(int r, int g, int b) { return r | (g << 8) | (b << 16); }

enum class ControlKind : uint8_t {
    Panel,  // picture panel: a screen or a box with an optional picture and children
    Label,
    Shape,  // filled rectangle (bars) or a frame (Shape1)
    TextBox,
    ClickArea,  // transparent area that only takes clicks
    Browser,    // the hidden web-browser control
};

// Which picture a panel shows as its background.
enum class PanelPicture : uint8_t { None, Splash, Title, Final, Playfield, BossShot, HighBackground };

struct Control {
    const char* Name = "";
    ControlKind Kind = ControlKind::Panel;
    Control* Parent = nullptr;                         // nullptr: a direct child of the window
    int32_t Left = 0, Top = 0, Width = 0, Height = 0;  // twips, relative to the parent's inner area
    Flag Visible = kTrue;
    std::string Caption;  // labels (UTF-8)
    std::string Text;     // text box contents (UTF-8)
    FontSpec Font;
    int32_t ForeColor = 0;
    int32_t BackColor = RGB(255, 255, 255);
    int32_t FillColor = 0;
    int32_t BorderColor = 0;
    bool Transparent = false;    // labels: background not painted
    bool Centered = false;       // labels: caption centred
    bool AutoSize = false;       // labels: width and height follow the caption
    bool Framed = false;         // panels with a thin frame; shapes drawn as an outline only
    int16_t BorderPixels = 0;    // inner offset of the children (MainBoard's thin border)
    bool CustomPointer = false;  // the click areas' own mouse pointer
    PanelPicture Picture = PanelPicture::None;
    int32_t SelStart = 0;       // text box caret, in bytes of Text
    Handler OnClick = nullptr;  // what a click on it runs (ConnectWindows); none: not clickable
};

struct Timer {
    const char* Name = "";
    int32_t Interval = 0;       // ms
    Flag Enabled;               // change it with SetTimerEnabled so its due tick restarts
    int64_t Due = 0;            // next tick at which it fires
    Handler OnTimer = nullptr;  // what its tick runs (ConnectWindows)
};

// The main window Form1. Members are listed in their stacking order, topmost screen first.
struct MainWindow {
    Flag Minimized;
    Flag Unfocused;      // another program has the keyboard (told only where that pauses play)
    Flag ActiveTextBox;  // true while txtUsername has the keyboard focus
    // Keys pressed afresh since the name entry last appeared (InputEvent::key). Auto-repeats of
    // any other key come from a key held down since play, and the name box ignores them.
    std::vector<int> NameEntryKeys;

    // The ending.
    Control picFinal;  // the final picture; a click on it leads to the name entry
    // The loading splash, later the name-entry screen.
    Control picSplash;    // the panel of both
    Control Shape1;       // the progress bar's frame
    Control sPro;         // the progress bar
    Control Label6;       // "Loading...", then "Ok.", then the name entry's question
    Control txtUsername;  // the name box
    Control Label7;       // "Okey!": confirms the typed name
    // The title screen and its click areas.
    Control picDoor;     // the title picture
    Control imgPlay;     // starts a new game
    Control imgHS;       // shows the high-score window
    Control imgOptions;  // opens the game's page in the browser
    Control imgQuit;     // ends the program
    // The mission card.
    Control Picture1;     // the card's panel over the playfield
    Control picBossShot;  // the boss's portrait
    Control lblBossName;  // the boss's name
    Control lblMission;   // "Stage n" or "Final Stage": the only record of the current stage
    Control lblName;      // the mission's name
    // The playfield and its status line.
    Control MainBoard;  // shows the composed frame, inside a thin border
    Control Picture3;   // the score's box
    Control lblScore;   // the score
    Control Picture2;   // the ship's life bar's box
    Control sLife;      // the ship's life bar
    Control Picture4;   // the boss's life bar's box, shown while a boss is there
    Control Label5;     // "Boss", over the boss's bar
    Control sBoss;      // the boss's life bar
    Control Label1;     // "Mission Complete!" or "PAUSE", over the middle of the playfield
    // Out of sight.
    Control Label2;  // the ranking label below the client area: the high scores, and a pause
    Control wb;      // the web-browser control, never shown

    Timer Timer1;  // 50 ms, one shot: starts the frame loop
    Timer Timer2;  // 3000 ms, one shot: the mission card gives way to play
    Timer Timer3;  // 2000 ms after a boss falls, one shot: the next mission's card or the ending
    Timer Timer4;  // 500 ms: the splash's progress, then the title screen

    MainWindow();
    MainWindow(const MainWindow&) = delete;
    MainWindow& operator=(const MainWindow&) = delete;

    // Every control in painting order: later entries lie above earlier ones.
    std::vector<Control*> PaintOrder();
    Control* Find(const std::string& name);
    // The four timers in the order a yield fires them.
    std::array<Timer*, 4> Timers() { return {&Timer1, &Timer2, &Timer3, &Timer4}; }
    Timer* FindTimer(const std::string& name);
};

// The high-score window frmHigh.
struct HighWindow {
    Flag Visible;
    Flag OwnedByMain;  // shown from the main window (after a new entry or by Label2)
    Control lblScore;  // the list of the ten entries
    // Below the list, shown only when the table is not on disk: "cannot be kept", "not saved".
    Control lblNotSaved;
    HighWindow();
    HighWindow(const HighWindow&) = delete;
    HighWindow& operator=(const HighWindow&) = delete;
};

constexpr int kMainClientWidth = 400, kMainClientHeight = 360;
constexpr int kHighClientWidth = 188, kHighClientHeight = 299;

// Pixels between a control's outer edge and the place of its children: its border or its frame.
int ChildInset(const Control& c);
// Pixel position of a control's top-left corner in the window's client area.
void ControlOrigin(const Control& c, int& x, int& y);
// True when the control and all its parents are visible.
bool EffectivelyVisible(const Control& c);
// True while a screen lies over the playfield: the title, the splash or name entry, a mission
// card or the ending picture.
bool PlayfieldCovered(const MainWindow& ui);
