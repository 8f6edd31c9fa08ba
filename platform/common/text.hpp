// Text through fontconfig and SDL2_ttf: the installed face that stands in for Arial, Tahoma and
// Verdana, at the pixel size of the point size on a 96 dpi screen.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "platform/platform.hpp"

struct _TTF_Font;

// Where the face for a font family lives: fontconfig's choice on a desktop (font_faces.cpp), the
// faces the page carries in the browser (platform/web).
class FontFaces {
public:
    virtual ~FontFaces() = default;
    // The face file for `family` (bold or regular); empty when there is none.
    virtual std::string File(const std::string& family, bool bold) = 0;
};
std::unique_ptr<FontFaces> MakeFontFaces();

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
    std::unique_ptr<FontFaces> faces_;
    bool initDone_ = false;
    bool initOk_ = false;
    std::map<std::tuple<std::string, int, bool, bool>, _TTF_Font*> fonts_;
};

// Breaks text into lines at spaces so that each line `fits`; a word too long for a line of its own
// (a long path) breaks between any two characters, never inside one UTF-8 character.
std::vector<std::string> WrapWords(const std::string& text, const std::function<bool(const std::string&)>& fits);
// Characters (UTF-8 code points) in `utf8`.
size_t CountCharacters(const std::string& utf8);
