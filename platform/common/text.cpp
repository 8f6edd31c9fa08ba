// Text drawn with FreeType, the way the game's texts have always looked on the desktop: hinted
// advances, adjusted by the face's kerning pairs (its positioning table's in the default script,
// else its older kerning table's) and never rounded, each glyph at the whole pixel left of its pen;
// the coverage of overlapping glyphs OR-ed; synthetic bold smeared right by a tenth of the size;
// the underline drawn over the glyphs at full ink. Recordings hold these pixels, and the labels
// are laid out by these widths.
#include "platform/common/text.hpp"

#include <SDL.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_TRUETYPE_TABLES_H

#include <algorithm>
#include <cstdio>
#include <unordered_map>

#include "base/utf8.hpp"
#include "platform/common/kerning.hpp"

namespace {

// 26.6 fixed point to whole pixels.
int Floor26(long v) { return static_cast<int>((v & -64) / 64); }
int Ceil26(long v) { return Floor26(v + 63); }

constexpr FT_Int32 kLoadFlags = FT_LOAD_DEFAULT | FT_LOAD_TARGET_NORMAL;

struct Glyph {
    // From the loaded outline: its box in pixels, and its advance and hinting deltas (26.6).
    int boxLeft = 0, boxTop = 0, boxWidth = 0, boxRows = 0;
    long advance = 0, lsbDelta = 0, rsbDelta = 0;
    // The rendered coverage, once it has been drawn.
    bool drawn = false;
    int left = 0, top = 0, width = 0, rows = 0;
    std::vector<uint8_t> coverage;
};

// The next character of `s` from `i`, advancing `i`; a malformed sequence reads as U+FFFD.
uint32_t NextCharacter(const std::string& s, size_t& i) {
    const auto byte = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
    unsigned char lead = byte(i++);
    uint32_t ch = 0xFFFD;
    int left = 0;
    if (lead < 0x80) ch = lead;
    else if ((lead & 0xE0) == 0xC0) ch = lead & 0x1F, left = 1;
    else if ((lead & 0xF0) == 0xE0) ch = lead & 0x0F, left = 2;
    else if ((lead & 0xF8) == 0xF0) ch = lead & 0x07, left = 3;
    else if ((lead & 0xFC) == 0xF8) ch = lead & 0x03, left = 4;
    else if ((lead & 0xFE) == 0xFC) ch = lead & 0x01, left = 5;
    for (; left > 0 && i < s.size(); --left) {
        if (!IsUtf8Continuation(byte(i))) {
            ch = 0xFFFD;
            left = 0;
            break;
        }
        ch = ch << 6 | (byte(i++) & 0x3F);
    }
    if (left > 0 || (ch >= 0xD800 && ch <= 0xDFFF) || ch == 0xFFFE || ch == 0xFFFF || ch > 0x10FFFF) ch = 0xFFFD;
    return ch;
}

// Characters that only steer other text (soft hyphen, joiners, direction marks, variation
// selectors, byte order mark): they show nothing and take no room.
bool DefaultIgnorable(uint32_t c) {
    return c == 0xAD || c == 0x34F || c == 0x61C || (c >= 0x17B4 && c <= 0x17B5) || (c >= 0x180B && c <= 0x180F) ||
           (c >= 0x200B && c <= 0x200F) || (c >= 0x202A && c <= 0x202E) || (c >= 0x2060 && c <= 0x206F) ||
           (c >= 0xFE00 && c <= 0xFE0F) || c == 0xFEFF || (c >= 0xFFF0 && c <= 0xFFF8) ||
           (c >= 0x1D173 && c <= 0x1D17A) || (c >= 0xE0000 && c <= 0xE0FFF);
}

// A table of the face's file, whole; empty when it has none.
std::string SfntTable(FT_Face face, FT_ULong tag) {
    FT_ULong length = 0;
    if (FT_Load_Sfnt_Table(face, tag, 0, nullptr, &length) != 0 || length == 0) return {};
    std::string bytes(length, '\0');
    if (FT_Load_Sfnt_Table(face, tag, 0, reinterpret_cast<FT_Byte*>(bytes.data()), &length) != 0) return {};
    return bytes;
}

// FreeType reads the face through SDL, which opens UTF-8 paths on every system.
unsigned long ReadStream(FT_Stream stream, unsigned long offset, unsigned char* buffer, unsigned long count) {
    auto* rw = static_cast<SDL_RWops*>(stream->descriptor.pointer);
    if (SDL_RWseek(rw, static_cast<Sint64>(offset), RW_SEEK_SET) < 0) return count ? 0 : 1;
    return count ? static_cast<unsigned long>(SDL_RWread(rw, buffer, 1, count)) : 0;
}

}  // namespace

struct TtfText::Face {
    SDL_RWops* file = nullptr;
    FT_StreamRec stream{};
    FT_Face face = nullptr;
    int height = 0, ascent = 0;
    int underlineTop = 0, lineThickness = 1;
    int overhang = 0;  // synthetic bold: how far each glyph is smeared right
    bool syntheticBold = false, underline = false;
    Kerning kerning;
    int64_t unitScale = 0;  // font units to 1/64 pixel, 16.16
    std::unordered_map<FT_UInt, Glyph> glyphs;

    Face() = default;
    Face(const Face&) = delete;
    Face& operator=(const Face&) = delete;
    ~Face() {
        if (face) FT_Done_Face(face);
        if (file) SDL_RWclose(file);
    }

    bool Open(FT_Library library, const std::string& path, int px, const FontSpec& spec);
    const Glyph* Load(FT_UInt index, bool draw);

    struct Pen {
        FT_UInt index;
        long x;
    };
    // Places the glyphs of `utf8`; false when one cannot be loaded.
    bool Layout(const std::string& utf8, std::vector<Pen>& pens, int& width, int& textHeight, int& xStart, int& yStart);
};

bool TtfText::Face::Open(FT_Library library, const std::string& path, int px, const FontSpec& spec) {
    file = SDL_RWFromFile(path.c_str(), "rb");
    if (!file) return false;
    Sint64 size = SDL_RWsize(file);
    if (size <= 0) return false;
    stream.read = ReadStream;
    stream.descriptor.pointer = file;
    stream.size = static_cast<unsigned long>(size);
    FT_Open_Args args{};
    args.flags = FT_OPEN_STREAM;
    args.stream = &stream;
    if (FT_Open_Face(library, &args, 0, &face) != 0 || !face) {
        face = nullptr;
        return false;
    }
    // A full Unicode map first, else the first Windows, ISO or Apple one.
    FT_CharMap map = nullptr;
    for (int i = 0; i < face->num_charmaps && !map; ++i)
        if (face->charmaps[i]->platform_id == 3 && face->charmaps[i]->encoding_id == 10) map = face->charmaps[i];
    for (int i = 0; i < face->num_charmaps && !map; ++i) {
        FT_CharMap m = face->charmaps[i];
        if ((m->platform_id == 3 && (m->encoding_id == 1 || m->encoding_id == 0)) ||
            (m->platform_id == 2 && m->encoding_id == 1) || m->platform_id == 0)
            map = m;
    }
    if (map) FT_Set_Charmap(face, map);

    int underlineOffset = 0;
    if (FT_IS_SCALABLE(face)) {
        if (FT_Set_Char_Size(face, 0, px * 64, 0, 0) != 0) return false;
        FT_Fixed scale = face->size->metrics.y_scale;
        ascent = Ceil26(FT_MulFix(face->ascender, scale));
        height = Ceil26(FT_MulFix(face->ascender - face->descender, scale));
        underlineOffset = Floor26(FT_MulFix(face->underline_position, scale));
        lineThickness = Floor26(FT_MulFix(face->underline_thickness, scale));
    } else {
        // A bitmap face: the size picks one of its strikes.
        if (face->num_fixed_sizes <= 0 || FT_Select_Size(face, std::clamp(px, 0, face->num_fixed_sizes - 1)) != 0)
            return false;
        ascent = Ceil26(face->size->metrics.ascender);
        height = Ceil26(face->size->metrics.height);
        underlineOffset = Ceil26(face->size->metrics.descender) / 2;
        lineThickness = 1;
    }
    lineThickness = std::max(lineThickness, 1);
    underlineTop = std::max(0, ascent - underlineOffset - 1);
    underline = spec.underline;
    if (underline) height = std::max(height, underlineTop + lineThickness);
    // Bold is synthesised only where the face found is not bold itself.
    syntheticBold = spec.bold && !(face->style_flags & FT_STYLE_FLAG_BOLD) &&
                    !(face->style_name && std::string(face->style_name).find("Bold") != std::string::npos);
    overhang = face->size->metrics.y_ppem / 10;
    // Font units to 1/64 pixel as the shaper scales them: the em in 1/64 pixels, rounded.
    int64_t em =
        static_cast<int64_t>((static_cast<uint64_t>(face->size->metrics.x_scale) * face->units_per_EM + 32768) >> 16);
    unitScale = face->units_per_EM ? (em << 16) / face->units_per_EM : 0;
    kerning.Read(SfntTable(face, FT_MAKE_TAG('G', 'P', 'O', 'S')), SfntTable(face, FT_MAKE_TAG('G', 'D', 'E', 'F')));
    return true;
}

const Glyph* TtfText::Face::Load(FT_UInt index, bool draw) {
    auto [it, fresh] = glyphs.try_emplace(index);
    Glyph& g = it->second;
    if (fresh) {
        if (FT_Load_Glyph(face, index, kLoadFlags) != 0) {
            glyphs.erase(it);
            return nullptr;
        }
        FT_GlyphSlot slot = face->glyph;
        g.boxLeft = slot->bitmap_left;
        g.boxTop = slot->bitmap_top;
        g.boxRows = static_cast<int>(slot->bitmap.rows);
        g.boxWidth = static_cast<int>(slot->bitmap.width);
        if (g.boxLeft == 0 && g.boxTop == 0 && g.boxRows == 0 && g.boxWidth == 0) {
            // No preset bitmap box: take it from the outline's metrics.
            const FT_Glyph_Metrics& m = slot->metrics;
            int minX = Floor26(m.horiBearingX), maxX = Ceil26(m.horiBearingX + m.width);
            int maxY = Floor26(m.horiBearingY), minY = maxY - Ceil26(m.height);
            g.boxLeft = minX;
            g.boxTop = maxY;
            g.boxRows = maxY - minY;
            g.boxWidth = maxX - minX;
        }
        g.advance = slot->metrics.horiAdvance;
        g.lsbDelta = slot->lsb_delta;
        g.rsbDelta = slot->rsb_delta;
        // Synthetic bold widens the glyph's box, not its advance.
        if (syntheticBold) g.boxWidth += overhang;
    }
    if (!draw || g.drawn) return &g;

    if (FT_Load_Glyph(face, index, kLoadFlags | FT_LOAD_COLOR) != 0) return nullptr;
    FT_GlyphSlot slot = face->glyph;
    if (slot->format != FT_GLYPH_FORMAT_BITMAP && FT_Render_Glyph(slot, FT_RENDER_MODE_NORMAL) != 0) return nullptr;
    const FT_Bitmap& src = slot->bitmap;
    g.left = slot->bitmap_left;
    g.top = slot->bitmap_top;
    g.width = static_cast<int>(src.width);
    g.rows = g.width == 0 ? 0 : static_cast<int>(src.rows);
    if (syntheticBold) g.width += overhang;
    g.coverage.assign(static_cast<size_t>(g.width) * static_cast<size_t>(g.rows), 0);
    for (int y = 0; y < g.rows; ++y) {
        const unsigned char* in = src.buffer + static_cast<ptrdiff_t>(y) * src.pitch;
        uint8_t* out = g.coverage.data() + static_cast<size_t>(y) * static_cast<size_t>(g.width);
        for (unsigned x = 0; x < src.width; ++x) {
            switch (src.pixel_mode) {
                case FT_PIXEL_MODE_MONO: out[x] = (in[x / 8] >> (7 - x % 8)) & 1 ? 255 : 0; break;
                case FT_PIXEL_MODE_GRAY2: {
                    // Embedded 2-bit greys read as the old text did: the high bit only.
                    int v = ((in[x / 4] << (2 * (x % 4))) & 0xA0) >> 6;
                    out[x] = v ? static_cast<uint8_t>(256 * v / 3 - 1) : 0;
                    break;
                }
                case FT_PIXEL_MODE_GRAY4: {
                    int v = ((in[x / 2] << (4 * (x % 2))) & 0xF0) >> 4;
                    out[x] = v ? static_cast<uint8_t>(256 * v / 15 - 1) : 0;
                    break;
                }
                case FT_PIXEL_MODE_BGRA: out[x] = in[x * 4 + 3]; break;
                default: out[x] = in[x];
            }
        }
        // Synthetic bold: each pass adds a column's left neighbour to it, up to full ink.
        for (int pass = 0; syntheticBold && pass < overhang; ++pass)
            for (int x = g.width - 1; x > 0; --x) out[x] = static_cast<uint8_t>(std::min(255, out[x] + out[x - 1]));
    }
    g.drawn = true;
    return &g;
}

bool TtfText::Face::Layout(const std::string& utf8, std::vector<Pen>& pens, int& width, int& textHeight, int& xStart,
                           int& yStart) {
    std::vector<uint32_t> indices;
    std::vector<bool> ignorable;
    std::vector<long> advance, offset;
    for (size_t i = 0; i < utf8.size();) {
        uint32_t ch = NextCharacter(utf8, i);
        FT_UInt index = FT_Get_Char_Index(face, ch);
        const Glyph* g = Load(index, false);
        if (!g) return false;
        indices.push_back(index);
        ignorable.push_back(DefaultIgnorable(ch));
        advance.push_back(g->advance);
        offset.push_back(0);
    }
    if (kerning.Kerns()) {
        kerning.Apply(indices, ignorable, unitScale, advance, offset);
    } else if (FT_HAS_KERNING(face)) {
        // The older kerning table: each pair's value, split between the two glyphs.
        for (size_t i = 0; i < indices.size(); ++i) {
            size_t j = i + 1;
            while (j < indices.size() && ignorable[j]) ++j;
            if (j >= indices.size()) break;
            FT_Vector delta{};
            if (FT_Get_Kerning(face, indices[i], indices[j], FT_KERNING_UNSCALED, &delta) != 0 || !delta.x) continue;
            long kern = static_cast<long>((delta.x * unitScale + 32768) >> 16), half = kern >> 1;
            advance[i] += half;
            advance[j] += kern - half;
            offset[j] += kern - half;
        }
    }
    long x = 0;
    int minX = 0, maxX = 0, minY = 0, maxY = height;
    for (size_t k = 0; k < indices.size(); ++k) {
        // Characters that are only format marks take no room and show nothing (a blank's glyph).
        if (ignorable[k]) {
            indices[k] = FT_Get_Char_Index(face, ' ');
            advance[k] = offset[k] = 0;
        }
        const Glyph* g = Load(indices[k], false);
        if (!g) return false;
        long penX = x + offset[k];
        x += advance[k];
        pens.push_back({indices[k], penX});
        int left = Floor26(penX) + g->boxLeft, top = ascent - g->boxTop;
        minX = std::min(minX, left);
        maxX = std::max(maxX, left + g->boxWidth);
        minY = std::min(minY, top);
        maxY = std::max(maxY, top + g->boxRows);
    }
    maxX = std::max(maxX, Floor26(x));
    xStart = minX < 0 ? -minX : 0;
    yStart = minY < 0 ? -minY : 0;
    width = maxX - minX;
    textHeight = maxY - minY;
    return true;
}

TtfText::TtfText() = default;

TtfText::TtfText(std::unique_ptr<FontFaces> faces) : faces_(std::move(faces)) {}

TtfText::~TtfText() {
    fonts_.clear();
    if (library_) FT_Done_FreeType(library_);
}

TtfText::Face* TtfText::Open(const FontSpec& font) {
    if (!initDone_) {
        initDone_ = true;
        FT_Library library = nullptr;
        FT_Error error = FT_Init_FreeType(&library);
        if (error) std::fprintf(stderr, "tidebreaker: text is unavailable: FreeType error %d\n", error);
        else library_ = library;
    }
    if (!library_) return nullptr;
    auto key =
        std::make_tuple(std::string(font.family), static_cast<int>(font.hundredthsPt), font.bold, font.underline);
    auto it = fonts_.find(key);
    if (it != fonts_.end()) return it->second.get();
    // Point sizes are meant for a 96 dpi screen: 8.25 pt is 11 pixels.
    int px = static_cast<int>(font.hundredthsPt * 96 / 7200.0 + 0.5);
    // The faces are looked for once: reading the font configuration costs tens of milliseconds.
    if (!faces_) faces_ = MakeFontFaces();
    std::string file = faces_->File(font.family, font.bold);
    auto face = std::make_unique<Face>();
    if (file.empty() || !face->Open(library_, file, px, font)) {
        std::fprintf(stderr, "tidebreaker: no font for %s (%s)\n", font.family, file.c_str());
        face.reset();
    }
    Face* open = face.get();
    fonts_[key] = std::move(face);
    return open;
}

TextImage TtfText::Render(const FontSpec& font, const std::string& utf8) {
    TextImage out;
    Face* f = Open(font);
    if (!f || utf8.empty()) {
        out.height = f ? f->height : 0;
        return out;
    }
    std::vector<Face::Pen> pens;
    int xStart = 0, yStart = 0;
    if (!f->Layout(utf8, pens, out.width, out.height, xStart, yStart) || out.width == 0) return {};
    out.coverage.assign(static_cast<size_t>(out.width) * static_cast<size_t>(out.height), 0);
    for (const Face::Pen& pen : pens) {
        const Glyph* g = f->Load(pen.index, true);
        if (!g) return {};
        int gx = xStart + Floor26(pen.x) + g->left, gy = yStart + f->ascent - g->top;
        // Overlapping glyphs OR their coverage together.
        for (int y = std::max(0, -gy); y < g->rows && gy + y < out.height; ++y)
            for (int x = std::max(0, -gx); x < g->width && gx + x < out.width; ++x)
                out.coverage[static_cast<size_t>(gy + y) * static_cast<size_t>(out.width) +
                             static_cast<size_t>(gx + x)] |=
                    g->coverage[static_cast<size_t>(y) * static_cast<size_t>(g->width) + static_cast<size_t>(x)];
    }
    if (f->underline) {
        int top = yStart + f->underlineTop, bottom = std::min(out.height, top + f->lineThickness);
        for (int y = top; y < bottom; ++y)
            std::fill_n(out.coverage.begin() + static_cast<ptrdiff_t>(y) * out.width, out.width, uint8_t{255});
    }
    return out;
}

int TtfText::Width(const FontSpec& font, const std::string& utf8) {
    Face* f = Open(font);
    std::vector<Face::Pen> pens;
    int w = 0, h = 0, xStart = 0, yStart = 0;
    if (!f || utf8.empty() || !f->Layout(utf8, pens, w, h, xStart, yStart)) return 0;
    return w;
}

int TtfText::Height(const FontSpec& font) {
    Face* f = Open(font);
    return f ? f->height : 0;
}

size_t CountCharacters(const std::string& utf8) {
    size_t n = 0;
    for (char c : utf8) n += !IsUtf8Continuation(static_cast<unsigned char>(c));
    return n;
}

std::vector<std::string> WrapWords(const std::string& text, const std::function<bool(const std::string&)>& fits) {
    std::vector<std::string> lines;
    std::string line;
    for (size_t i = 0; i < text.size();) {
        size_t sp = text.find(' ', i);
        std::string word = text.substr(i, sp == std::string::npos ? std::string::npos : sp - i);
        i = sp == std::string::npos ? text.size() : sp + 1;
        std::string candidate = line.empty() ? word : line + " " + word;
        if (fits(candidate)) {
            line = candidate;
            continue;
        }
        if (fits(word)) {
            lines.push_back(line);
            line = word;
            continue;
        }
        // Too long for any line: it carries on from the current one.
        if (!line.empty()) line += ' ';
        for (size_t c = 0; c < word.size();) {
            size_t n = 1;
            while (c + n < word.size() && IsUtf8Continuation(static_cast<unsigned char>(word[c + n]))) ++n;
            std::string ch = word.substr(c, n);
            if (!line.empty() && !fits(line + ch)) {
                if (line.back() == ' ') line.pop_back();
                lines.push_back(line);
                line.clear();
            }
            line += ch;
            c += n;
        }
    }
    if (!line.empty()) lines.push_back(line);
    return lines;
}
