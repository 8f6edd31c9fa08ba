// The faces the page carries (in its program folder's fonts/), for the game's three families: the
// ones Debian's fontconfig picks for them on a desktop, so the page's text is the desktop's.
#include <string>

#include "platform/common/text.hpp"

namespace {

class PageFaces : public FontFaces {
public:
    std::string File(const std::string& family, bool bold) override {
        const char* face = family == "Arial"    ? (bold ? "LiberationSans-Bold" : "LiberationSans-Regular")
                           : family == "Tahoma" ? (bold ? "DejaVuSansCondensed-Bold" : "DejaVuSansCondensed")
                                                : (bold ? "DejaVuSans-Bold" : "DejaVuSans");
        return std::string("/game/fonts/") + face + ".ttf";
    }
};

}  // namespace

std::unique_ptr<FontFaces> MakeFontFaces() { return std::make_unique<PageFaces>(); }
