// A small cache of rendered texts: captions and popup numbers repeat from frame to frame, and
// rasterising them again every frame would cost more than the rest of the composition.
#include "render/render.hpp"
#include "state/game.hpp"

const CachedText& RenderedText(Game& g, const FontSpec& font, const std::string& text) {
    PainterState& p = g.painter;
    ++p.textClock;
    CachedText* victim = &p.texts[0];
    for (CachedText& e : p.texts) {
        if (e.lastUse != 0 && e.font == font && e.text == text) {
            e.lastUse = p.textClock;
            return e;
        }
        if (e.lastUse < victim->lastUse) victim = &e;  // a free slot (0) or the least recently used
    }
    CachedText& e = *victim;
    e.font = font;
    e.text = text;
    e.width = g.platform->TextWidth(font, text);
    e.height = g.platform->TextHeight(font);
    e.image = g.platform->RenderText(font, text);
    e.lastUse = p.textClock;
    return e;
}
