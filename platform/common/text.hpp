// Text through fontconfig and FreeType: the installed face that stands in for Arial, Tahoma and
// Verdana, at the pixel size of the point size on a 96 dpi screen, hinted, laid out and blended
// the way the game's texts have always looked (see text.cpp).
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "platform/platform.hpp"

struct FT_LibraryRec_;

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
    TtfText();
    // Faces from `faces` rather than the system's choice.
    explicit TtfText(std::unique_ptr<FontFaces> faces);
    ~TtfText();
    TtfText(const TtfText&) = delete;
    TtfText& operator=(const TtfText&) = delete;

    TextImage Render(const FontSpec& font, const std::string& utf8);
    int Width(const FontSpec& font, const std::string& utf8);
    int Height(const FontSpec& font);

    struct Face;  // an open face at one size and style, with its glyphs (text.cpp)

private:
    Face* Open(const FontSpec& font);
    std::unique_ptr<FontFaces> faces_;
    bool initDone_ = false;
    FT_LibraryRec_* library_ = nullptr;
    std::map<std::tuple<std::string, int, bool, bool>, std::unique_ptr<Face>> fonts_;
};

// Breaks text into lines at spaces so that each line `fits`; a word too long for a line of its own
// (a long path) breaks between any two characters, never inside one UTF-8 character.
std::vector<std::string> WrapWords(const std::string& text, const std::function<bool(const std::string&)>& fits);
// Characters (UTF-8 code points) in `utf8`.
size_t CountCharacters(const std::string& utf8);
