/*
 * Builds the main window's and the high-score window's controls as plain data: pixel positions
 * turned into twips, fonts, colours, pictures and parent links, plus the four timers' starting
 * state. PaintOrder is the list that Find walks, so a control is reachable by name only if it is
 * listed there. ControlOrigin and ChildInset turn a control's parent-relative twips into a pixel
 * position in the window. Parent pointers lead to other members of the same window, so a copy's
 * Parent links would still lead into the original.
 */
#include "state/controls.hpp"

namespace {

// Geometry is given in pixels and stored in twips through Px: an x of 48 becomes 720 twips. Every
// other field keeps its default, so callers set pictures, flags and colours afterwards.
Control Make(const char* name, ControlKind kind, Control* parent, int x, int y, int w, int h) {
    Control c;
    c.Name = name;
    c.Kind = kind;
    c.Parent = parent;
    c.Left = Px(x);
    c.Top = Px(y);
    c.Width = Px(w);
    c.Height = Px(h);
    return c;
}

// Sizes are in hundredths of a point, so 825 is 8.25 pt and 1425 is 14.25 pt; the value is
// narrowed to int16_t.
FontSpec Font(const char* family, int hundredths, bool bold, bool underline = false) {
    FontSpec f;
    f.family = family;
    f.hundredthsPt = static_cast<int16_t>(hundredths);
    f.bold = bold;
    f.underline = underline;
    return f;
}

// Labels are always made transparent, so the panel behind them shows through around the caption.
Control Label(const char* name, Control* parent, int x, int y, int w, int h, const char* caption, FontSpec font,
              int32_t colour) {
    Control c = Make(name, ControlKind::Label, parent, x, y, w, h);
    c.Caption = caption;
    c.Font = font;
    c.ForeColor = colour;
    c.Transparent = true;
    return c;
}

}  // namespace

MainWindow::MainWindow() {
    // RGB packs red into the low byte, so white is 0xFFFFFF and black is 0.
    const int32_t black = 0, white = RGB(255, 255, 255);

    // Ending picture.
    picFinal = Make("picFinal", ControlKind::Panel, nullptr, 0, 0, 410, 360);
    picFinal.Picture = PanelPicture::Final;
    picFinal.Visible = 0;

    // Loading splash, later the name-entry screen.
    picSplash = Make("picSplash", ControlKind::Panel, nullptr, 0, 0, 410, 360);
    picSplash.Picture = PanelPicture::Splash;
    Shape1 = Make("Shape1", ControlKind::Shape, &picSplash, 48, 110, 311, 33);
    Shape1.Framed = true;
    Shape1.BorderColor = RGB(128, 128, 128);
    sPro = Make("sPro", ControlKind::Shape, &picSplash, 50, 112, 307, 29);
    sPro.FillColor = RGB(51, 92, 163);
    Label6 = Label("Label6", &picSplash, 178, 118, 53, 14, "Loading...", Font("Arial", 825, true), black);
    Label6.Centered = true;
    Label6.AutoSize = true;
    txtUsername = Make("txtUsername", ControlKind::TextBox, &picSplash, 50, 138, 307, 19);
    txtUsername.Font = Font("Arial", 825, false);
    txtUsername.Visible = 0;
    Label7 = Label("Label7", &picSplash, 186, 166, 31, 14, "Okey!", Font("Arial", 825, true, true), RGB(0, 0, 128));
    Label7.CustomPointer = true;
    Label7.Visible = 0;

    // Title screen and its click areas.
    picDoor = Make("picDoor", ControlKind::Panel, nullptr, 0, 0, 410, 360);
    picDoor.Picture = PanelPicture::Title;
    imgPlay = Make("imgPlay", ControlKind::ClickArea, &picDoor, 68, 110, 75, 25);
    imgHS = Make("imgHS", ControlKind::ClickArea, &picDoor, 228, 110, 131, 29);
    imgOptions = Make("imgOptions", ControlKind::ClickArea, &picDoor, 60, 152, 121, 29);
    imgQuit = Make("imgQuit", ControlKind::ClickArea, &picDoor, 218, 156, 83, 29);
    for (Control* c : {&imgPlay, &imgHS, &imgOptions, &imgQuit}) c->CustomPointer = true;

    // Mission card: black (the system's menu-text colour).
    Picture1 = Make("Picture1", ControlKind::Panel, nullptr, 0, 0, 403, 361);
    Picture1.BackColor = black;
    picBossShot = Make("picBossShot", ControlKind::Panel, &Picture1, 162, 40, 70, 34);
    picBossShot.Picture = PanelPicture::BossShot;
    lblBossName = Label("lblBossName", &Picture1, 157, 84, 79, 14, "Boss: Sub X520", Font("Arial", 825, false), white);
    lblMission = Label("lblMission", &Picture1, 162, 114, 69, 18, "Stage 1", Font("Verdana", 1200, true), white);
    lblName = Label("lblName", &Picture1, 148, 148, 93, 18, "The Signal", Font("Verdana", 1200, true), white);

    // Playfield with its status line and centre message; a thin border around the drawing area.
    MainBoard = Make("MainBoard", ControlKind::Panel, nullptr, 0, 0, 482, 362);
    MainBoard.Picture = PanelPicture::Playfield;
    MainBoard.BorderPixels = 1;
    MainBoard.Framed = true;
    Picture3 = Make("Picture3", ControlKind::Panel, &MainBoard, 174, 2, 59, 11);
    Picture3.Framed = true;
    lblScore = Label("lblScore", &Picture3, 26, -2, 8, 16, "0", Font("Arial", 975, true), black);
    lblScore.AutoSize = true;
    Picture2 = Make("Picture2", ControlKind::Panel, &MainBoard, 328, 3, 59, 11);
    Picture2.Framed = true;
    sLife = Make("sLife", ControlKind::Shape, &Picture2, 0, 0, 0, 11);
    // Set in twips directly rather than through Px: 890 twips is about 59.3 pixels, not a whole
    // number of them.
    sLife.Width = 890;
    Picture4 = Make("Picture4", ControlKind::Panel, &MainBoard, 142, 18, 123, 13);
    Picture4.Visible = 0;
    sBoss = Make("sBoss", ControlKind::Shape, &Picture4, 0, 0, 123, 12);
    Label5 = Label("Label5", &Picture4, 47, -2, 28, 14, "Boss", Font("Arial", 825, true), black);
    Label1 = Label("Label1", &MainBoard, 106, 152, 178, 23, "Mission Complete!", Font("Tahoma", 1425, true), black);
    Label1.Centered = true;
    Label1.AutoSize = true;

    // The ranking label lies below the visible client area; the browser control is never seen.
    Label2 = Label("Label2", nullptr, 104, 370, 73, 16, "\xE6\x8E\x92\xE8\xA1\x8C\xE6\xA6\x9C",
                   Font("Tahoma", 975, true, true), RGB(0, 0, 255));
    wb = Make("wb", ControlKind::Browser, nullptr, 500, 500, 20, 20);
    wb.Visible = 0;

    // Fields in order: name, interval in ms, Enabled, due tick. Timer4 alone starts with a nonzero
    // Enabled, due at tick 500, one interval after tick 0. The others start with Enabled 0 and a
    // due tick of 0.
    Timer1 = {"Timer1", 50, 0, 0};
    Timer2 = {"Timer2", 3000, 0, 0};
    Timer3 = {"Timer3", 2000, 0, 0};
    Timer4 = {"Timer4", 500, -1, 500};
}

// The order also decides which control Find returns first; within the main window every name here
// is distinct.
std::vector<Control*> MainWindow::PaintOrder() {
    // Screens bottom to top, each followed by its children (the sLife/sBoss bars lie under labels).
    return {&wb,      &MainBoard, &Picture3, &lblScore,    &Picture2,    &sLife,       &Picture4,
            &sBoss,   &Label5,    &Label1,   &Picture1,    &picBossShot, &lblBossName, &lblMission,
            &lblName, &picDoor,   &imgPlay,  &imgHS,       &imgOptions,  &imgQuit,     &picSplash,
            &Shape1,  &sPro,      &Label6,   &txtUsername, &Label7,      &picFinal,    &Label2};
}

// A linear scan comparing the given name with each control's Name; returns nullptr for an unknown
// name.
Control* MainWindow::Find(const std::string& name) {
    for (Control* c : PaintOrder())
        if (name == c->Name) return c;
    return nullptr;
}

// Scans the same four timers Timers returns; nullptr when no name matches.
Timer* MainWindow::FindTimer(const std::string& name) {
    for (Timer* t : Timers())
        if (name == t->Name) return t;
    return nullptr;
}

HighWindow::HighWindow() {
    // The list starts at y 12 and is 269 pixels tall, so it ends at y 281.
    lblScore = Label("lblScore", nullptr, 12, 12, 165, 269, "", Font("Tahoma", 825, false), RGB(255, 255, 255));
    // The list's twenty lines end above y 281; one more line fits under them.
    lblNotSaved = Label("lblNotSaved", nullptr, 6, 283, 177, 14, "", Font("Tahoma", 825, true), RGB(255, 214, 64));
    lblNotSaved.Centered = true;
    lblNotSaved.Visible = kFalse;
}

// BorderPixels takes precedence over Framed: MainBoard has both and gets 1 from its border. A
// framed panel without a border gets 1, any other control 0.
int ChildInset(const Control& c) { return c.BorderPixels > 0 ? c.BorderPixels : c.Framed ? 1 : 0; }

// Each twips value is divided by 15 with truncation. For example, lblScore at (26, -2) inside
// Picture3 (174, 2, framed) inside MainBoard (0, 0, border 1) comes to x = 26 + 175 + 1 = 202 and
// y = -2 + 3 + 1 = 2.
void ControlOrigin(const Control& c, int& x, int& y) {
    x = c.Left / kTwipsPerPixel;
    y = c.Top / kTwipsPerPixel;
    // A framed box's (0, 0) is its first pixel inside the frame, as for the playfield's border.
    for (const Control* p = c.Parent; p; p = p->Parent) {
        x += p->Left / kTwipsPerPixel + ChildInset(*p);
        y += p->Top / kTwipsPerPixel + ChildInset(*p);
    }
}

// Starts at the control itself, so a hidden control counts as invisible even under visible
// parents.
bool EffectivelyVisible(const Control& c) {
    for (const Control* p = &c; p; p = p->Parent)
        if (!p->Visible) return false;
    return true;
}

// Only the four top-level screens' own flags are read; they have no parent that could hide them.
bool PlayfieldCovered(const MainWindow& ui) {
    return ui.picFinal.Visible || ui.picSplash.Visible || ui.picDoor.Visible || ui.Picture1.Visible;
}

// The family is compared by its characters, not by pointer, so two specs built from different
// copies of the same name are equal.
bool FontSpec::operator==(const FontSpec& o) const {
    return std::string(family) == o.family && hundredthsPt == o.hundredthsPt && bold == o.bold &&
           underline == o.underline;
}
