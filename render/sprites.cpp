// Loading every picture from the assets folder and deriving each sprite's colour picture and mask.
#include <array>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/platform.hpp"
#include "render/render.hpp"
#include "state/game.hpp"

namespace {

std::string SizeText(int w, int h) { return std::to_string(w) + " x " + std::to_string(h); }

// Loads one picture and insists on its size: every drawing step relies on it.
bool LoadExact(Game& g, const std::string& file, int w, int h, RgbaPicture& pic, std::string& error) {
    const std::string path = g.platform->AssetDir() + "/assets/pictures/" + file;
    std::string why;
    if (!g.platform->LoadPicture(path, pic, why)) {
        error = "picture " + path + " cannot be read (" + why + "); it must be a " + SizeText(w, h) + " PNG";
        return false;
    }
    if (pic.width != w || pic.height != h) {
        error = "picture " + path + " is " + SizeText(pic.width, pic.height) + " pixels; it must be " + SizeText(w, h);
        return false;
    }
    return true;
}

uint8_t Premultiplied(uint8_t c, uint8_t a) { return static_cast<uint8_t>((c * a + 127) / 255); }

// A sprite as the game draws it: the colour picture is the picture times its alpha (black where
// transparent), the mask is black where opaque, white where transparent, grey in between.
void Derive(const RgbaPicture& pic, Surface& colour, Surface* mask) {
    colour.Create(pic.width, pic.height, 0);
    if (mask) mask->Create(pic.width, pic.height, 0xFFFFFF);
    for (size_t i = 0; i < colour.Pixels.size(); ++i) {
        const uint8_t* p = &pic.rgba[i * 4];
        const uint8_t a = p[3];
        colour.Pixels[i] = static_cast<uint32_t>(Premultiplied(p[0], a)) |
                           static_cast<uint32_t>(Premultiplied(p[1], a)) << 8 |
                           static_cast<uint32_t>(Premultiplied(p[2], a)) << 16;
        if (mask) {
            const uint32_t level = 255u - a;
            mask->Pixels[i] = level | level << 8 | level << 16;
        }
    }
}

// Screen pictures and backgrounds are opaque: their colours as they are.
void Opaque(const RgbaPicture& pic, Surface& out) {
    out.Create(pic.width, pic.height, 0);
    for (size_t i = 0; i < out.Pixels.size(); ++i) {
        const uint8_t* p = &pic.rgba[i * 4];
        out.Pixels[i] =
            static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 | static_cast<uint32_t>(p[2]) << 16;
    }
}

// A background packed: two bits a pixel say whether it repeats its left neighbour, repeats the one
// above or follows as three colour bytes: about 1.6 bytes a pixel for our backgrounds instead of 4,
// and cheap enough to pack at every start (zlib packs tighter but would cost the start several
// milliseconds).
enum : uint8_t { kSameAsLeft = 0, kSameAsAbove = 1, kLiteral = 2 };

std::vector<uint8_t> Pack(const Surface& s) {
    const size_t n = s.Pixels.size(), w = static_cast<size_t>(s.Width);
    std::vector<uint8_t> packed((n + 3) / 4, 0);
    for (size_t i = 0; i < n; ++i) {
        const uint32_t p = s.Pixels[i];
        uint8_t tag = kLiteral;
        if (i % w > 0 && s.Pixels[i - 1] == p) tag = kSameAsLeft;
        else if (i >= w && s.Pixels[i - w] == p) tag = kSameAsAbove;
        packed[i / 4] = static_cast<uint8_t>(packed[i / 4] | tag << (2 * (i % 4)));
        if (tag == kLiteral) {
            packed.push_back(static_cast<uint8_t>(p));
            packed.push_back(static_cast<uint8_t>(p >> 8));
            packed.push_back(static_cast<uint8_t>(p >> 16));
        }
    }
    packed.shrink_to_fit();
    return packed;
}

void Unpack(const std::vector<uint8_t>& packed, Surface& s) {
    const size_t n = static_cast<size_t>(s.Width) * static_cast<size_t>(s.Height), w = static_cast<size_t>(s.Width);
    s.Pixels.resize(n);
    size_t next = (n + 3) / 4;  // the next colour bytes
    for (size_t i = 0; i < n; ++i) {
        const int tag = packed[i / 4] >> (2 * (i % 4)) & 3;
        if (tag == kSameAsLeft) {
            s.Pixels[i] = s.Pixels[i - 1];
        } else if (tag == kSameAsAbove) {
            s.Pixels[i] = s.Pixels[i - w];
        } else {
            s.Pixels[i] = static_cast<uint32_t>(packed[next]) | static_cast<uint32_t>(packed[next + 1]) << 8 |
                          static_cast<uint32_t>(packed[next + 2]) << 16;
            next += 3;
        }
    }
}

void Release(Surface& s) { std::vector<uint32_t>().swap(s.Pixels); }

struct Screen {
    Surface* surface;
    std::vector<uint8_t>* packed;
    bool shown;
};

// The screen pictures, each with whether a window shows it now.
std::array<Screen, 4> Screens(Game& g) {
    Sprites& s = g.sprites;
    return {{{&s.Splash, &s.screenPacked[0], EffectivelyVisible(g.ui.picSplash)},
             {&s.Title, &s.screenPacked[1], EffectivelyVisible(g.ui.picDoor)},
             {&s.Final, &s.screenPacked[2], EffectivelyVisible(g.ui.picFinal)},
             {&s.HighBackground, &s.screenPacked[3], g.high.Visible != 0}}};
}

}  // namespace

const Surface& UseScreen(Game& g, Surface& screen) {
    for (const Screen& sc : Screens(g))
        if (sc.surface == &screen && screen.Pixels.empty() && !sc.packed->empty()) Unpack(*sc.packed, screen);
    return screen;
}

void PackHiddenScreens(Game& g) {
    for (const Screen& sc : Screens(g)) {
        if (sc.shown || sc.surface->Pixels.empty()) continue;
        if (sc.packed->empty()) *sc.packed = Pack(*sc.surface);
        Release(*sc.surface);
    }
}

const Surface* UseMissionBackground(Game& g, size_t i) {
    Sprites& s = g.sprites;
    for (size_t j = 0; j < s.mission.size(); ++j) {
        Surface& m = s.mission[j];
        if (s.missionPacked[j].empty()) continue;  // never packed: its pixels stay where they are
        if (j != i) {
            Release(m);
        } else if (m.Pixels.empty()) {
            Unpack(s.missionPacked[j], m);
        }
    }
    return &s.mission[i];
}

bool LoadSprites(Game& g, std::string& error) {
    Sprites& s = g.sprites;
    RgbaPicture pic;
    struct Pair {
        const char* file;
        int w, h;
        Surface* colour;
        Surface* mask;
    };
    const Pair pairs[] = {
        {"ship_left.png", 53, 14, &s.PicShip, &s.PicShipM},
        {"ship_right.png", 53, 14, &s.PicShip2, &s.PicShip2M},
        {"sub_left.png", 36, 10, &s.PicSub1, &s.PicSub1M},
        {"sub_right.png", 36, 10, &s.PicSub2, &s.PicSub2M},
        {"crash_left.png", 37, 19, &s.PicCrash1, &s.PicCrash1M},
        {"crash_right.png", 37, 19, &s.PicCrash2, &s.PicCrash2M},
        {"plane_left.png", 29, 12, &s.PicPlane1, &s.PicPlane1M},
        {"plane_right.png", 29, 12, &s.PicPlane2, &s.PicPlane2M},
        {"mine.png", 6, 6, &s.PicMine, &s.PicMineM},
        {"exp0.png", 67, 60, &s.PicExp[0], &s.PicExpM[0]},
        {"exp1.png", 67, 60, &s.PicExp[1], &s.PicExpM[1]},
        {"exp2.png", 67, 60, &s.PicExp[2], &s.PicExpM[2]},
        {"exp3.png", 67, 60, &s.PicExp[3], &s.PicExpM[3]},
        {"boss1.png", 70, 34, &s.picBossSave[0], &s.picBossSaveM[0]},
        {"boss2.png", 70, 34, &s.picBossSave[1], &s.picBossSaveM[1]},
        {"boss3.png", 70, 34, &s.picBossSave[2], &s.picBossSaveM[2]},
        {"boss4.png", 70, 34, &s.picBossSave[3], &s.picBossSaveM[3]},
        {"boss5.png", 70, 34, &s.picBossSave[4], &s.picBossSaveM[4]},
        {"boss6.png", 70, 34, &s.picBossSave[5], &s.picBossSaveM[5]},
    };
    for (const Pair& p : pairs) {
        if (!LoadExact(g, p.file, p.w, p.h, pic, error)) return false;
        Derive(pic, *p.colour, p.mask);
    }

    struct Plain {
        const char* file;
        int w, h;
        Surface* out;
    };
    const Plain plains[] = {
        {"mission1.png", 480, 360, &s.mission[0]}, {"mission2.png", 480, 360, &s.mission[1]},
        {"mission3.png", 480, 360, &s.mission[2]}, {"mission4.png", 480, 360, &s.mission[3]},
        {"mission5.png", 480, 360, &s.mission[4]}, {"mission6.png", 480, 360, &s.mission[5]},
        {"splash.png", 410, 360, &s.Splash},       {"title.png", 410, 360, &s.Title},
        {"final.png", 410, 360, &s.Final},         {"highscore_bg.png", 300, 300, &s.HighBackground},
    };
    for (const Plain& p : plains) {
        if (!LoadExact(g, p.file, p.w, p.h, pic, error)) return false;
        Opaque(pic, *p.out);
        // Packed at once, so that no more than one background is ever unpacked.
        for (size_t i = 0; i < s.mission.size(); ++i) {
            if (p.out != &s.mission[i]) continue;
            s.missionPacked[i] = Pack(s.mission[i]);
            if (i > 0) Release(s.mission[i]);
        }
        // The screens likewise, but the splash: it shows first, and is packed only once it is
        // hidden, so that its first picture waits for no packing.
        for (const Screen& sc : Screens(g)) {
            if (p.out != sc.surface || p.out == &s.Splash) continue;
            *sc.packed = Pack(*p.out);
            Release(*p.out);
        }
    }

    struct Raw {
        const char* file;
        RgbaPicture* out;
    };
    for (const Raw& r : {Raw{"icon.png", &s.Icon}, Raw{"icon_high.png", &s.IconHigh}, Raw{"cursor.png", &s.Cursor}})
        if (!LoadExact(g, r.file, 32, 32, *r.out, error)) return false;

    // Until a mission is set up, the first mission's boss and background stand ready.
    s.PicBoss = s.picBossSave[0];
    s.PicBossM = s.picBossSaveM[0];
    s.picBossShot = s.picBossSave[0];
    g.MainBoard.BackPicture = UseMissionBackground(g, 0);
    Cls(g.MainBoard);
    ++g.boardVersion;
    return true;
}

void CreateSurfaces(Game& g) {
    g.MainBoard.Create(480, 360, 0);
    g.Pic1.Create(400, 360, 0x000000);
    g.Pic2.Create(400, 360, 0xFFFFFF);
    g.Pic3.Create(400, 360, 0xFFFFFF);
    g.PicSign.Create(49, 21, 0x000000);
    g.PicSign.ForeColor = 0x00FFFF;
    g.PicSignM.Create(49, 21, 0xFFFFFF);
    g.PicSignM.ForeColor = 0x000000;
    FontSpec tahoma;
    tahoma.family = "Tahoma";
    tahoma.hundredthsPt = 825;
    tahoma.bold = true;
    g.PicSign.Font = tahoma;
    g.PicSignM.Font = tahoma;
}
