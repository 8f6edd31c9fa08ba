// Loading every picture from the assets folder and deriving each sprite's colour picture and mask.
#include <string>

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

}  // namespace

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
    g.MainBoard.BackPicture = &s.mission[0];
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
