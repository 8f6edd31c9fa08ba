// Reading and writing PNG files with stb_image and stb_image_write (Debian's libstb-dev), the one
// PNG decoder of every build; the files themselves go through SDL, which opens UTF-8 paths on
// every system.
#include <SDL.h>

#include "platform/common/system.hpp"

#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#define STBI_NO_STDIO
#define STBI_NO_LINEAR
#define STBI_NO_HDR
#include <stb_image.h>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STBI_WRITE_NO_STDIO
#include <stb_image_write.h>

// SDL_LoadFile reads the whole file; an unopenable path reports SDL's own error.
bool LoadRgbaFile(const std::string& path, RgbaPicture& out, std::string& error) {
    size_t size = 0;
    void* file = SDL_LoadFile(path.c_str(), &size);
    if (!file) {
        error = SDL_GetError();
        return false;
    }
    int w = 0, h = 0, channels = 0;
    // Decoded as RGBA whatever the file holds, as the loader wants it.
    stbi_uc* rgba =
        size <= static_cast<size_t>(INT32_MAX)
            ? stbi_load_from_memory(static_cast<const stbi_uc*>(file), static_cast<int>(size), &w, &h, &channels, 4)
            : nullptr;
    // Freed before the result is checked, so both outcomes release the file bytes.
    SDL_free(file);
    if (!rgba) {
        error = std::string("not a PNG picture (") +
                (size > static_cast<size_t>(INT32_MAX) ? "too large" : stbi_failure_reason()) + ")";
        return false;
    }
    out.width = w;
    out.height = h;
    // Four channels were asked for, so the picture is w * h * 4 bytes; the size_t casts keep that
    // product from overflowing int.
    out.rgba.assign(rgba, rgba + static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
    stbi_image_free(rgba);
    return true;
}

namespace {

// Carries the stream and whether every chunk so far was written; after the first failure later
// chunks are dropped.
struct Sink {
    SDL_RWops* out;
    bool ok = true;
};

void Write(void* context, void* data, int size) {
    Sink& sink = *static_cast<Sink*>(context);
    if (sink.ok && size > 0)
        sink.ok = SDL_RWwrite(sink.out, data, 1, static_cast<size_t>(size)) == static_cast<size_t>(size);
}

}  // namespace

bool WritePng(SDL_RWops* out, int width, int height, int channels, const uint8_t* pixels) {
    Sink sink{out};
    const bool made = stbi_write_png_to_func(Write, &sink, width, height, channels, pixels, width * channels) != 0;
    // Success needs both the encoder and every write.
    return made && sink.ok;
}

bool SavePngFile(const Image& img, const std::string& path) {
    std::vector<uint8_t> rgba(static_cast<size_t>(img.width) * static_cast<size_t>(img.height) * 4);
    // Stops at the shorter of the pixels and the buffer; pixels the image lacks stay zero,
    // transparent black.
    for (size_t i = 0; i < img.pixels.size() && i * 4 < rgba.size(); ++i) {
        const uint32_t p = img.pixels[i];
        // 0x00BBGGRR keeps red in the low byte; alpha is set opaque.
        rgba[i * 4 + 0] = static_cast<uint8_t>(p & 0xFF);
        rgba[i * 4 + 1] = static_cast<uint8_t>((p >> 8) & 0xFF);
        rgba[i * 4 + 2] = static_cast<uint8_t>((p >> 16) & 0xFF);
        rgba[i * 4 + 3] = 255;
    }
    SDL_RWops* out = SDL_RWFromFile(path.c_str(), "wb");
    if (!out) return false;
    bool ok = WritePng(out, img.width, img.height, 4, rgba.data());
    // Closing is checked too, and false comes back if either it or the write failed.
    return SDL_RWclose(out) == 0 && ok;
}
