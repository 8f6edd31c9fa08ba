#include "platform/common/system.hpp"

#include <SDL.h>
#include <SDL_image.h>

std::string AssetFolder(const std::string& programFolder) {
    if (!RegularFileExists(programFolder + "/installed")) return programFolder;
    // The install's own path from the program folder to the data folder, as "../../share/...".
    // The program folder is the kernel's resolved path, so each ".." is its parent.
    std::string dir = programFolder, rest = TIDEBREAKER_ASSETS_FROM_PROGRAM;
    while (rest.compare(0, 3, "../") == 0) {
        size_t slash = dir.rfind('/');
        dir.resize(slash == std::string::npos ? 0 : slash);
        rest.erase(0, 3);
    }
    return dir + "/" + rest;
}

bool LoadRgbaFile(const std::string& path, RgbaPicture& out, std::string& error) {
    SDL_Surface* s = IMG_Load(path.c_str());
    if (!s) {
        error = IMG_GetError();
        return false;
    }
    // Our PNGs decode as RGBA already: converting and zero-filling would only copy them twice more
    // at every start.
    if (s->format->format != SDL_PIXELFORMAT_RGBA32) {
        SDL_Surface* rgba = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
        SDL_FreeSurface(s);
        if (!rgba) {
            error = SDL_GetError();
            return false;
        }
        s = rgba;
    }
    out.width = s->w;
    out.height = s->h;
    const size_t row = static_cast<size_t>(out.width) * 4;
    SDL_LockSurface(s);
    const uint8_t* pixels = static_cast<const uint8_t*>(s->pixels);
    if (static_cast<size_t>(s->pitch) == row) {
        out.rgba.assign(pixels, pixels + row * static_cast<size_t>(out.height));
    } else {
        out.rgba.clear();
        out.rgba.reserve(row * static_cast<size_t>(out.height));
        for (int y = 0; y < out.height; ++y)
            out.rgba.insert(out.rgba.end(), pixels + y * s->pitch, pixels + y * s->pitch + row);
    }
    SDL_UnlockSurface(s);
    SDL_FreeSurface(s);
    return true;
}

bool SavePngFile(const Image& img, const std::string& path) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, img.width, img.height, 32, SDL_PIXELFORMAT_RGBA32);
    if (!s) return false;
    SDL_LockSurface(s);
    for (int y = 0; y < img.height; ++y) {
        uint8_t* row = static_cast<uint8_t*>(s->pixels) + y * s->pitch;
        for (int x = 0; x < img.width; ++x) {
            uint32_t p = img.pixels[static_cast<size_t>(y) * static_cast<size_t>(img.width) + static_cast<size_t>(x)];
            row[x * 4 + 0] = static_cast<uint8_t>(p & 0xFF);
            row[x * 4 + 1] = static_cast<uint8_t>((p >> 8) & 0xFF);
            row[x * 4 + 2] = static_cast<uint8_t>((p >> 16) & 0xFF);
            row[x * 4 + 3] = 255;
        }
    }
    SDL_UnlockSurface(s);
    bool ok = IMG_SavePNG(s, path.c_str()) == 0;
    SDL_FreeSurface(s);
    return ok;
}
