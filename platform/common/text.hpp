// Text through fontconfig and SDL2_ttf: the installed face that stands in for Arial, Tahoma and
// Verdana, at the pixel size of the point size on a 96 dpi screen.
#pragma once

#include <map>
#include <string>
#include <tuple>

#include "platform/platform.hpp"

struct _TTF_Font;

class TtfText {
public:
    TtfText() = default;
    ~TtfText();
    TtfText(const TtfText&) = delete;
    TtfText& operator=(const TtfText&) = delete;

    TextImage Render(const FontSpec& font, const std::string& utf8);
    int Width(const FontSpec& font, const std::string& utf8);
    int Height(const FontSpec& font);

private:
    _TTF_Font* Open(const FontSpec& font);
    void* fontConfig_ = nullptr;  // FcConfig, kept for the life of the text service
    bool initDone_ = false;
    bool initOk_ = false;
    std::map<std::tuple<std::string, int, bool, bool>, _TTF_Font*> fonts_;
};
