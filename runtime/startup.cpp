/*
 * Creates the surfaces, then loads the sprites; a failed load's message goes to stderr and a
 * message box before false returns.
 */
#include "runtime/startup.hpp"

#include <cstdio>
#include <string>

#include "platform/platform.hpp"
#include "render/render.hpp"
#include "state/game.hpp"

bool LoadResources(Game& g) {
    CreateSurfaces(g);
    std::string error;
    if (LoadSprites(g, error)) return true;
    std::fprintf(stderr, "tidebreaker: %s\n", error.c_str());
    g.platform->ShowError(error);
    return false;
}
