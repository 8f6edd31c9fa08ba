// Routes window events to the handlers of the controls they reach.
#include "core/game.hpp"
#include "core/ship.hpp"
#include "shell/shell.hpp"

void DispatchEvent(Game& g, const InputEvent& ev) {
    using K = InputEvent::Kind;
    if (ev.window == WindowId::High) {
        if (ev.kind == K::Close) {
            g.high.Visible = kFalse;
            g.platform->ShowHighWindow(false, false);
        }
        return;
    }
    switch (ev.kind) {
        case K::KeyPress:
            // The window sees every key press before the control that has the focus.
            Form_KeyPress(g, ev.code);
            break;
        case K::Minimized:
            g.ui.Minimized = kTrue;
            Form_Resize(g);
            break;
        case K::Restored:
            g.ui.Minimized = kFalse;
            Form_Resize(g);
            break;
        case K::Close:
            Form_Unload(g);
        default:
            break;
    }
}
