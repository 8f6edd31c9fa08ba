// Loading every picture from the program folder.
#include "core/game.hpp"
#include "render/render.hpp"

bool LoadSprites(Game&, std::string&) { return true; }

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
