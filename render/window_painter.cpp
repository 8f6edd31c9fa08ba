// Draws the windows' control models over the playfield and presents finished images, only when
// what a window shows has changed.
#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "base/numbers.hpp"
#include "platform/platform.hpp"
#include "render/render.hpp"
#include "state/game.hpp"

namespace {

constexpr uint32_t kFrameColour = 0x404040;  // the thin frame of boxes and of the playfield
constexpr uint32_t kTextBoxBorder = 0x7A7A7A;

// Half-open pixel rectangle in window coordinates.
struct Rect {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    bool Empty() const { return x0 >= x1 || y0 >= y1; }
};

Rect Intersect(Rect a, Rect b) {
    return {std::max(a.x0, b.x0), std::max(a.y0, b.y0), std::min(a.x1, b.x1), std::min(a.y1, b.y1)};
}

int ToPixels(int32_t twips) { return static_cast<int>(DivRoundHalfEven(twips, kTwipsPerPixel)); }

Image Blank(int w, int h) {
    Image img;
    img.width = w;
    img.height = h;
    img.pixels.assign(static_cast<size_t>(w) * static_cast<size_t>(h), 0);
    return img;
}

uint32_t& At(Image& img, int x, int y) {
    return img.pixels[static_cast<size_t>(y) * static_cast<size_t>(img.width) + static_cast<size_t>(x)];
}

void Fill(Image& img, Rect r, Rect clip, uint32_t colour) {
    r = Intersect(r, clip);
    for (int y = r.y0; y < r.y1; ++y) std::fill_n(&At(img, r.x0, y), std::max(r.x1 - r.x0, 0), colour);
}

// A one-pixel outline along the inside of `r`.
void Outline(Image& img, Rect r, Rect clip, uint32_t colour) {
    if (r.Empty()) return;
    Fill(img, {r.x0, r.y0, r.x1, r.y0 + 1}, clip, colour);
    Fill(img, {r.x0, r.y1 - 1, r.x1, r.y1}, clip, colour);
    Fill(img, {r.x0, r.y0, r.x0 + 1, r.y1}, clip, colour);
    Fill(img, {r.x1 - 1, r.y0, r.x1, r.y1}, clip, colour);
}

void DrawSurface(Image& img, const Surface& s, int x, int y, Rect clip) {
    Rect r = Intersect({x, y, x + s.Width, y + s.Height}, clip);
    for (int yy = r.y0; yy < r.y1; ++yy)
        std::copy_n(
            &s.Pixels[static_cast<size_t>(yy - y) * static_cast<size_t>(s.Width) + static_cast<size_t>(r.x0 - x)],
            std::max(r.x1 - r.x0, 0), &At(img, r.x0, yy));
}

uint32_t Blend(uint32_t back, uint32_t ink, uint32_t a) {
    uint32_t out = 0;
    for (int shift = 0; shift <= 16; shift += 8) {
        const uint32_t b = (back >> shift) & 0xFF, f = (ink >> shift) & 0xFF;
        out |= ((f * a + b * (255 - a) + 127) / 255) << shift;
    }
    return out;
}

// Text over what is already drawn: the glyphs' coverage blends the ink in, the rest stays.
void DrawText(Image& img, const TextImage& t, int x, int y, uint32_t ink, Rect clip) {
    Rect r = Intersect({x, y, x + t.width, y + t.height}, clip);
    for (int yy = r.y0; yy < r.y1; ++yy)
        for (int xx = r.x0; xx < r.x1; ++xx) {
            const uint32_t a =
                t.coverage[static_cast<size_t>(yy - y) * static_cast<size_t>(t.width) + static_cast<size_t>(xx - x)];
            if (a) At(img, xx, yy) = Blend(At(img, xx, yy), ink, a);
        }
}

std::vector<std::string> Lines(const std::string& caption) {
    std::vector<std::string> lines(1);
    for (size_t i = 0; i < caption.size(); ++i) {
        if (caption[i] == '\r' && i + 1 < caption.size() && caption[i + 1] == '\n') continue;
        if (caption[i] == '\n') lines.emplace_back();
        else lines.back() += caption[i];
    }
    return lines;
}

Rect BoxOf(const Control& c) {
    int x, y;
    ControlOrigin(c, x, y);
    return {x, y, x + ToPixels(c.Width), y + ToPixels(c.Height)};
}

// Children never paint over their parent's frame or border, nor outside it.
Rect ChildArea(const Control& parent) {
    const int inset = ChildInset(parent);
    Rect r = BoxOf(parent);
    return {r.x0 + inset, r.y0 + inset, r.x1 - inset, r.y1 - inset};
}

Rect ClipOf(const Control& c, Rect window) {
    for (const Control* p = c.Parent; p; p = p->Parent) window = Intersect(window, ChildArea(*p));
    return window;
}

const Surface* PanelSurface(Game& g, const Control& c) {
    switch (c.Picture) {
        case PanelPicture::Splash: return &UseScreen(g, g.sprites.Splash);
        case PanelPicture::Title: return &UseScreen(g, g.sprites.Title);
        case PanelPicture::Final: return &UseScreen(g, g.sprites.Final);
        case PanelPicture::Playfield: return &g.MainBoard;
        case PanelPicture::BossShot: return &g.sprites.picBossShot;
        case PanelPicture::HighBackground: return &UseScreen(g, g.sprites.HighBackground);
        case PanelPicture::None: break;
    }
    return nullptr;
}

void DrawPanel(Game& g, Image& img, const Control& c, Rect clip) {
    Rect box = BoxOf(c);
    Fill(img, box, clip, static_cast<uint32_t>(c.BackColor));
    const Surface* pic = PanelSurface(g, c);
    if (pic && pic->Width > 0)
        DrawSurface(img, *pic, box.x0 + c.BorderPixels, box.y0 + c.BorderPixels, Intersect(box, clip));
    if (c.Framed) Outline(img, box, clip, kFrameColour);
}

void DrawLabel(Game& g, Image& img, const Control& c, Rect clip) {
    Rect box = BoxOf(c);
    if (!c.Transparent) Fill(img, box, clip, static_cast<uint32_t>(c.BackColor));
    // A caption a little wider than its label still reads in full, up to the parent's edge.
    int y = box.y0;
    for (const std::string& line : Lines(c.Caption)) {
        const CachedText& t = RenderedText(g, c.Font, line);
        const int x = c.Centered ? box.x0 + (box.x1 - box.x0 - t.width) / 2 : box.x0;
        DrawText(img, t.image, x, y, static_cast<uint32_t>(c.ForeColor), clip);
        y += t.height;
    }
}

void DrawShape(Image& img, const Control& c, Rect clip) {
    Rect box = BoxOf(c);
    if (c.Framed) Outline(img, box, clip, static_cast<uint32_t>(c.BorderColor));
    else Fill(img, box, clip, static_cast<uint32_t>(c.FillColor));
}

void DrawTextBox(Game& g, Image& img, const Control& c, Rect clip) {
    Rect box = BoxOf(c);
    Fill(img, box, clip, 0xFFFFFF);
    Outline(img, box, clip, kTextBoxBorder);
    Rect inner = Intersect({box.x0 + 1, box.y0 + 1, box.x1 - 1, box.y1 - 1}, clip);
    const size_t caret = std::min(static_cast<size_t>(std::max(c.SelStart, 0)), c.Text.size());
    const int caretX = RenderedText(g, c.Font, c.Text.substr(0, caret)).width;
    const CachedText& t = RenderedText(g, c.Font, c.Text);
    // A long name scrolls left so the caret stays in view.
    const int room = box.x1 - box.x0 - 6;
    const int scroll = std::max(0, caretX - room);
    const int x = box.x0 + 3 - scroll, y = box.y0 + (box.y1 - box.y0 - t.height) / 2;
    DrawText(img, t.image, x, y, static_cast<uint32_t>(c.ForeColor), inner);
    if (g.ui.ActiveTextBox) Fill(img, {x + caretX, y, x + caretX + 1, y + t.height}, inner, 0);
}

// AutoSize labels take the size of their caption and keep their left edge.
void ApplyAutoSize(Game& g) {
    for (Control* c : g.ui.PaintOrder()) {
        if (c->Kind != ControlKind::Label || !c->AutoSize) continue;
        int width = 0, height = 0;
        for (const std::string& line : Lines(c->Caption)) {
            const CachedText& t = RenderedText(g, c->Font, line);
            width = std::max(width, t.width);
            height += t.height;
        }
        c->Width = Px(width);
        c->Height = Px(height);
    }
}

// Cheap fingerprint of everything a window shows (FNV-1a).
struct Signature {
    uint64_t h = 0xCBF29CE484222325ULL;
    void Bytes(const void* p, size_t n) {
        const auto* b = static_cast<const uint8_t*>(p);
        for (size_t i = 0; i < n; ++i) h = (h ^ b[i]) * 0x100000001B3ULL;
    }
    void Int(int64_t v) { Bytes(&v, sizeof v); }
    void Text(const std::string& s) {
        Int(static_cast<int64_t>(s.size()));
        Bytes(s.data(), s.size());
    }
    void Add(const Control& c) {
        Int(c.Visible);
        if (!c.Visible) return;
        Int(c.Left);
        Int(c.Top);
        Int(c.Width);
        Int(c.Height);
        Text(c.Caption);
        Text(c.Text);
        Int(c.ForeColor);
        Int(c.BackColor);
        Int(c.FillColor);
        Int(c.BorderColor);
        Int(c.SelStart);
    }
};

// Everything the main window shows but the playfield's frames.
uint64_t MainControlsSignature(Game& g) {
    Signature s;
    s.Int(g.ui.ActiveTextBox);
    for (const Control* c : g.ui.PaintOrder()) s.Add(*c);
    // The card's portrait and the playfield's background change by assignment, not by a frame.
    const Surface& shot = g.sprites.picBossShot;
    if (EffectivelyVisible(g.ui.picBossShot)) s.Bytes(shot.Pixels.data(), shot.Pixels.size() * sizeof(uint32_t));
    s.Int(static_cast<int64_t>(reinterpret_cast<uintptr_t>(g.MainBoard.BackPicture)));
    return s.h;
}

uint64_t MainSignature(uint64_t controls, uint64_t boardVersion) {
    Signature s;
    s.Int(static_cast<int64_t>(boardVersion));
    s.Int(static_cast<int64_t>(controls));
    return s.h;
}

void DrawControl(Game& g, Image& img, const Control& c, Rect clip) {
    switch (c.Kind) {
        case ControlKind::Panel: DrawPanel(g, img, c, clip); break;
        case ControlKind::Label: DrawLabel(g, img, c, clip); break;
        case ControlKind::Shape: DrawShape(img, c, clip); break;
        case ControlKind::TextBox: DrawTextBox(g, img, c, clip); break;
        case ControlKind::ClickArea:
        case ControlKind::Browser: break;
    }
}

// Where the playfield's frames changed it since the last compose, in the window's pixels; empty
// when that is not known (something else changed the playfield, or the first frame painted it all).
std::vector<PixelRect> BoardChangesInWindow(Game& g) {
    PainterState& p = g.painter;
    std::vector<PixelRect> out;
    if (p.boardChangedAll || p.boardVersion != g.boardVersion) return out;
    const Rect panel = BoxOf(g.ui.MainBoard);
    const int x = panel.x0 + g.ui.MainBoard.BorderPixels, y = panel.y0 + g.ui.MainBoard.BorderPixels;
    const Rect window{0, 0, kMainClientWidth, kMainClientHeight};
    for (const PixelRect& r : p.boardChanged.Rects(g.MainBoard.Width, g.MainBoard.Height)) {
        const Rect w = Intersect({r.x0 + x, r.y0 + y, r.x1 + x, r.y1 + y}, window);
        if (!w.Empty()) out.push_back({w.x0, w.y0, w.x1, w.y1});
    }
    return out;
}

bool Inside(Rect a, Rect b) { return a.x0 >= b.x0 && a.y0 >= b.y0 && a.x1 <= b.x1 && a.y1 <= b.y1; }

// The controls a compose draws, each with its clip: the visible ones but the panels wholly under a
// panel drawn after them (a panel paints all of its box), which would not show; so a screen beneath
// the splash or the ending is neither drawn nor unpacked for nothing. Every other control is drawn
// as ever: a label asks the platform for its text, and a recording holds those questions in order.
std::vector<std::pair<const Control*, Rect>> DrawnControls(Game& g) {
    const Rect window{0, 0, kMainClientWidth, kMainClientHeight};
    std::vector<std::pair<const Control*, Rect>> shown, drawn;
    std::vector<Rect> panels;  // what each shown panel paints over, in the same order
    for (const Control* c : g.ui.PaintOrder()) {
        if (!EffectivelyVisible(*c)) continue;
        shown.emplace_back(c, ClipOf(*c, window));
        panels.push_back(c->Kind == ControlKind::Panel ? Intersect(BoxOf(*c), shown.back().second) : Rect{});
    }
    for (size_t i = 0; i < shown.size(); ++i) {
        bool covered = false;
        for (size_t j = i + 1; j < shown.size() && !covered && !panels[i].Empty(); ++j)
            covered = !panels[j].Empty() && Inside(shown[i].second, panels[j]);
        if (!covered) drawn.push_back(shown[i]);
    }
    return drawn;
}

// Composes the window again inside `areas` alone: each control clipped to them, so the pixels
// there are those of a whole compose and the rest of the image stays as it was.
void ComposeMainWindowAreas(Game& g, Image& img, const std::vector<PixelRect>& areas) {
    const Rect window{0, 0, kMainClientWidth, kMainClientHeight};
    const std::vector<std::pair<const Control*, Rect>> shown = DrawnControls(g);
    for (const PixelRect& a : areas) {
        const Rect area{a.x0, a.y0, a.x1, a.y1};
        Fill(img, area, window, 0);
        for (const auto& [c, clip] : shown)
            if (const Rect r = Intersect(clip, area); !r.Empty()) DrawControl(g, img, *c, r);
    }
}

uint64_t HighSignature(Game& g) {
    Signature s;
    s.Add(g.high.lblScore);
    s.Add(g.high.lblNotSaved);
    return s.h;
}

}  // namespace

// Composes into `img`, reusing its memory from frame to frame.
void ComposeMainWindowInto(Game& g, Image& img) {
    ApplyAutoSize(g);
    img.width = kMainClientWidth;
    img.height = kMainClientHeight;
    img.pixels.assign(static_cast<size_t>(kMainClientWidth) * kMainClientHeight, 0);
    for (const auto& [c, clip] : DrawnControls(g))
        if (!clip.Empty()) DrawControl(g, img, *c, clip);
}

Image ComposeMainWindow(Game& g) {
    Image img;
    ComposeMainWindowInto(g, img);
    return img;
}

Image ComposeHighWindow(Game& g) {
    Image img = Blank(kHighClientWidth, kHighClientHeight);
    const Rect window{0, 0, kHighClientWidth, kHighClientHeight};
    const Surface& background = UseScreen(g, g.sprites.HighBackground);
    if (background.Width > 0) DrawSurface(img, background, 0, 0, window);
    if (g.high.lblScore.Visible) DrawLabel(g, img, g.high.lblScore, window);
    if (g.high.lblNotSaved.Visible) DrawLabel(g, img, g.high.lblNotSaved, window);
    return img;
}

void PresentWindows(Game& g) {
    PainterState& p = g.painter;
    PackHiddenScreens(g);
    ApplyAutoSize(g);
    const uint64_t controls = MainControlsSignature(g);
    const uint64_t main = MainSignature(controls, g.boardVersion);
    if (!p.mainPresented || main != p.mainSignature) {
        // Only frames of play since the last present: the playfield's changed tiles alone are
        // composed again and handed on as the parts of the picture that changed.
        const std::vector<PixelRect> changed =
            p.mainPresented && controls == p.mainControls ? BoardChangesInWindow(g) : std::vector<PixelRect>{};
        if (!changed.empty()) {
            ComposeMainWindowAreas(g, p.mainImage, changed);
            g.platform->PresentChanged(WindowId::Main, p.mainImage, changed);
        } else {
            ComposeMainWindowInto(g, p.mainImage);
            g.platform->Present(WindowId::Main, p.mainImage);
        }
        p.mainSignature = main;
        p.mainControls = controls;
        p.mainPresented = true;
        p.boardChanged.Clear();
        p.boardChangedAll = false;
    }
    // A hidden high-score window is not drawn; it is drawn afresh when it shows again.
    if (!g.high.Visible) {
        p.highPresented = false;
        return;
    }
    const uint64_t high = HighSignature(g);
    if (!p.highPresented || high != p.highSignature) {
        g.platform->Present(WindowId::High, ComposeHighWindow(g));
        p.highSignature = high;
        p.highPresented = true;
    }
}
