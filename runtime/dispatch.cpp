// Routes window events to the handlers of the controls they reach, and edits the name box.
#include <algorithm>
#include <string>
#include <vector>

#include "base/utf8.hpp"
#include "platform/platform.hpp"
#include "play/ship.hpp"
#include "runtime/frame_loop.hpp"
#include "runtime/screens.hpp"
#include "scores/scores.hpp"
#include "state/game.hpp"

namespace {

// The control a click or the pointer at client pixel (x, y) reaches: the topmost visible one
// whose box, clipped by its parents, holds the point. Panels without a handler stop it too.
Control* ControlAt(Game& g, int x, int y) {
    std::vector<Control*> order = g.ui.PaintOrder();
    for (auto it = order.rbegin(); it != order.rend(); ++it) {
        Control* c = *it;
        if (!EffectivelyVisible(*c) || c->Kind == ControlKind::Shape || c->Kind == ControlKind::Browser) continue;
        int cx, cy;
        ControlOrigin(*c, cx, cy);
        int w = c->Width / kTwipsPerPixel, h = c->Height / kTwipsPerPixel;
        if (x < cx || y < cy || x >= cx + w || y >= cy + h) continue;
        bool inside = true;
        for (const Control* p = c->Parent; p && inside; p = p->Parent) {
            int px, py;
            ControlOrigin(*p, px, py);
            inside = x >= px && y >= py && x < px + p->Width / kTwipsPerPixel && y < py + p->Height / kTwipsPerPixel;
        }
        if (!inside) continue;
        // Labels without a click handler let the click through to what lies below.
        if (c->Kind == ControlKind::Label && !c->OnClick) continue;
        return c;
    }
    return nullptr;
}

MAY_NOT_RETURN void Click(Game& g, int x, int y) {
    Control* c = ControlAt(g, x, y);
    if (!c) return;
    // A click into the name box gives it the keyboard, the caret at the end.
    if (c->Kind == ControlKind::TextBox) {
        FocusNameBox(g, true);
        c->SelStart = static_cast<int32_t>(c->Text.size());
        return;
    }
    if (c->OnClick) c->OnClick(g);
}

size_t PrevChar(const std::string& s, size_t i) {
    while (i > 0 && IsUtf8Continuation(static_cast<unsigned char>(s[--i]))) {}
    return i;
}

size_t NextChar(const std::string& s, size_t i) {
    if (i >= s.size()) return s.size();
    ++i;
    while (i < s.size() && IsUtf8Continuation(static_cast<unsigned char>(s[i]))) ++i;
    return i;
}

// The name box as a single-line text box: characters, Backspace, caret keys, and Enter, which
// confirms as "Okey!" does.
void NameBoxKey(Game& g, const InputEvent& ev) {
    Control& box = g.ui.txtUsername;
    if (!EffectivelyVisible(box)) return;
    // A key still held from play (the space bar of the last charges) repeats into the box: only
    // keys pressed afresh on this screen may type.
    std::vector<int>& fresh = g.ui.NameEntryKeys;
    const bool pressedHere = std::find(fresh.begin(), fresh.end(), ev.key) != fresh.end();
    if (ev.repeat && !pressedHere) return;
    if (!ev.repeat && !pressedHere) fresh.push_back(ev.key);
    if (!g.ui.ActiveTextBox) return;
    if (ev.kind == InputEvent::Kind::KeyPress && ev.code == 13) {
        Label7_Click(g);
        return;
    }
    std::string& t = box.Text;
    size_t caret = std::min(static_cast<size_t>(std::max(box.SelStart, 0)), t.size());
    if (ev.kind == InputEvent::Kind::EditKey) {
        switch (ev.edit) {
            case EditKey::Left: caret = PrevChar(t, caret); break;
            case EditKey::Right: caret = NextChar(t, caret); break;
            case EditKey::Home: caret = 0; break;
            case EditKey::End: caret = t.size(); break;
            case EditKey::Delete: t.erase(caret, NextChar(t, caret) - caret); break;
            case EditKey::None: break;
        }
    } else if (ev.code == 8) {
        size_t p = PrevChar(t, caret);
        t.erase(p, caret - p);
        caret = p;
    } else if (!ev.text.empty() && static_cast<unsigned char>(ev.text[0]) >= 32 && ev.text[0] != 127) {
        // A character the high-score file could not keep is refused as it is typed.
        std::string candidate = t;
        candidate.insert(caret, ev.text);
        if (NameFitsRecord(candidate)) {
            t = candidate;
            caret += ev.text.size();
        }
    }
    box.SelStart = static_cast<int32_t>(caret);
}

// A controller's A or Start. On the title they play, as Play does; on the ending picture they act
// as the click on it; on the name entry, which the keyboard fills in, they do nothing; elsewhere
// Start is the pause key, as Esc is. A's other meaning, the depth charge, is read by the key poll.
void PadPress(Game& g, PadButton button) {
    MainWindow& ui = g.ui;
    if (ui.picFinal.Visible) {
        picFinal_Click(g);
    } else if (ui.picSplash.Visible) {
        // The loading splash, or the name entry over it.
        if (button == PadButton::Start && !ui.txtUsername.Visible) Form_KeyPress(g, 27);
    } else if (ui.picDoor.Visible) {
        imgPlay_Click(g);
        // The press that started the game is spent: the first frame must not take it for a charge.
        g.platform->KeyHeld(PollKey::Space);
    } else if (button == PadButton::Start) {
        Form_KeyPress(g, 27);
    }
}

}  // namespace

void DispatchEvent(Game& g, const InputEvent& ev) {
    using K = InputEvent::Kind;
    // The keyboard is the game's while either of its windows has it: a move to the high-score
    // window is not the player turning away, a move to another program is.
    if (ev.kind == K::Activated) g.ui.Unfocused = kFalse;
    if (ev.kind == K::FocusLost) {
        g.ui.Unfocused = kTrue;
        // Play pauses as for a minimize; a screen waits for the player anyway.
        if (!FrameLoopHeld(g)) MinimizePause(g);
        return;
    }
    if (ev.window == WindowId::High) {
        if (ev.kind == K::Close) {
            // Its close box only hides it.
            g.high.Visible = kFalse;
            g.platform->ShowHighWindow(false, false);
        } else if (ev.kind == K::Activated && g.high.Visible) {
            frmHigh_Activate(g);
        }
        return;
    }
    switch (ev.kind) {
        case K::KeyPress:
            // The window sees every key press before the control that has the focus.
            Form_KeyPress(g, ev.code);
            NameBoxKey(g, ev);
            break;
        case K::EditKey: NameBoxKey(g, ev); break;
        case K::Click: Click(g, ev.x, ev.y); break;
        case K::MouseMove: {
            Control* c = ControlAt(g, ev.x, ev.y);
            g.platform->SetPointer(c && c->CustomPointer);
            break;
        }
        case K::Minimized:
            g.ui.Minimized = kTrue;
            Form_Resize(g);
            break;
        case K::Restored:
            g.ui.Minimized = kFalse;
            Form_Resize(g);
            break;
        case K::Resized: Form_Resize(g); break;
        case K::PadPress: PadPress(g, ev.pad); break;
        case K::Activated:
        case K::FocusLost: break;
        case K::Close: Form_Unload(g);
    }
}
