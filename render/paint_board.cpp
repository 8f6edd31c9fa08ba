// Composition of one frame of play.
#include "core/game.hpp"
#include "render/render.hpp"

void PaintBoard(Game& g) { ++g.boardVersion; }
