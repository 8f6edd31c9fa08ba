#include "platform/common/text.hpp"

#include <SDL.h>
#include <SDL_ttf.h>

#include <cstdio>

#include "base/utf8.hpp"

TtfText::~TtfText() {
    for (auto& kv : fonts_)
        if (kv.second) TTF_CloseFont(kv.second);
    if (initOk_) TTF_Quit();
}

_TTF_Font* TtfText::Open(const FontSpec& font) {
    if (!initDone_) {
        initDone_ = true;
        initOk_ = TTF_Init() == 0;
        if (!initOk_) std::fprintf(stderr, "tidebreaker: text is unavailable: %s\n", TTF_GetError());
    }
    if (!initOk_) return nullptr;
    auto key =
        std::make_tuple(std::string(font.family), static_cast<int>(font.hundredthsPt), font.bold, font.underline);
    auto it = fonts_.find(key);
    if (it != fonts_.end()) return it->second;
    // Point sizes are meant for a 96 dpi screen: 8.25 pt is 11 pixels.
    int px = static_cast<int>(font.hundredthsPt * 96 / 7200.0 + 0.5);
    // The faces are looked for once: reading the font configuration costs tens of milliseconds.
    if (!faces_) faces_ = MakeFontFaces();
    std::string file = faces_->File(font.family, font.bold);
    TTF_Font* f = file.empty() ? nullptr : TTF_OpenFont(file.c_str(), px);
    if (!f) {
        std::fprintf(stderr, "tidebreaker: no font for %s (%s)\n", font.family, file.c_str());
    } else {
        int style = TTF_STYLE_NORMAL;
        // Synthesise bold only where fontconfig found no bold face.
        if (font.bold && !(TTF_GetFontStyle(f) & TTF_STYLE_BOLD)) {
            const char* styleName = TTF_FontFaceStyleName(f);
            if (!styleName || std::string(styleName).find("Bold") == std::string::npos) style |= TTF_STYLE_BOLD;
        }
        if (font.underline) style |= TTF_STYLE_UNDERLINE;
        TTF_SetFontStyle(f, style);
        TTF_SetFontHinting(f, TTF_HINTING_NORMAL);
    }
    fonts_[key] = f;
    return f;
}

TextImage TtfText::Render(const FontSpec& font, const std::string& utf8) {
    TextImage out;
    TTF_Font* f = Open(font);
    if (!f || utf8.empty()) {
        out.height = f ? TTF_FontHeight(f) : 0;
        out.coverage.assign(static_cast<size_t>(out.height) * static_cast<size_t>(out.width), 0);
        return out;
    }
    SDL_Color white{255, 255, 255, 255};
    SDL_Surface* s = TTF_RenderUTF8_Blended(f, utf8.c_str(), white);
    if (!s) return out;
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(s);
    if (!rgba) return out;
    out.width = rgba->w;
    out.height = rgba->h;
    out.coverage.resize(static_cast<size_t>(out.width) * static_cast<size_t>(out.height));
    SDL_LockSurface(rgba);
    for (int y = 0; y < out.height; ++y) {
        const uint8_t* row = static_cast<const uint8_t*>(rgba->pixels) + y * rgba->pitch;
        for (int x = 0; x < out.width; ++x)
            out.coverage[static_cast<size_t>(y) * static_cast<size_t>(out.width) + static_cast<size_t>(x)] =
                row[x * 4 + 3];
    }
    SDL_UnlockSurface(rgba);
    SDL_FreeSurface(rgba);
    return out;
}

int TtfText::Width(const FontSpec& font, const std::string& utf8) {
    TTF_Font* f = Open(font);
    int w = 0, h = 0;
    if (!f || utf8.empty() || TTF_SizeUTF8(f, utf8.c_str(), &w, &h) != 0) return 0;
    return w;
}

int TtfText::Height(const FontSpec& font) {
    TTF_Font* f = Open(font);
    return f ? TTF_FontHeight(f) : 0;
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
