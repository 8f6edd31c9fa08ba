// The platform's floor: a window that does nothing but present a 400x360 image every 29 ms, the way the game does,
// scaled by the renderer as the game scales it. scripts/measure-real-game sets the game's CPU and memory against
// this program's.
// Usage: bare_window [--scale N | --fullscreen] [SECONDS]
//   --scale N     a window of N times the picture, the picture drawn at N (nearest neighbour)
//   --fullscreen  the whole screen, the picture at the largest whole factor that fits, centred on black
//   without SECONDS it runs until its window is closed or it is sent SIGTERM
#include <SDL.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

constexpr int kWidth = 400, kHeight = 360;
constexpr Uint64 kFrameMs = 29;  // the game starts a frame once the tick is past the last start + 28

// False once the window is closed or the process is asked to end (SDL turns SIGTERM into SDL_QUIT).
bool Handle(const SDL_Event& e) {
    if (e.type == SDL_QUIT) return false;
    if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_CLOSE) return false;
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    Uint64 lifeMs = 0;
    long scale = 1;
    bool fullscreen = false;
    // A whole number from `text` within [lo, hi], else 0.
    auto number = [](const char* text, long lo, long hi) {
        char* end = nullptr;
        long n = std::strtol(text, &end, 10);
        return end && end != text && !*end && n >= lo && n <= hi ? n : 0L;
    };
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--fullscreen") {
            fullscreen = true;
        } else if (arg == "--scale" && i + 1 < argc && number(argv[i + 1], 1, 8)) {
            scale = number(argv[++i], 1, 8);
        } else if (long seconds = number(argv[i], 1, 1000000)) {
            lifeMs = static_cast<Uint64>(seconds) * 1000;
        } else {
            std::fprintf(stderr, "usage: %s [--scale N | --fullscreen] [SECONDS]\n", argv[0]);
            return 2;
        }
    }
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "bare_window: cannot open a window (%s)\n", SDL_GetError());
        return 1;
    }
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
    SDL_Window* window = SDL_CreateWindow(
        "Bare window", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, kWidth * static_cast<int>(scale),
        kHeight * static_cast<int>(scale),
        SDL_WINDOW_SHOWN | SDL_WINDOW_ALLOW_HIGHDPI | (fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0));
    SDL_Renderer* renderer = window ? SDL_CreateRenderer(window, -1, 0) : nullptr;
    if (window && !renderer) renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    SDL_Texture* texture =
        renderer ? SDL_CreateTexture(renderer, SDL_PIXELFORMAT_XBGR8888, SDL_TEXTUREACCESS_STREAMING, kWidth, kHeight)
                 : nullptr;
    if (!texture) {
        std::fprintf(stderr, "bare_window: cannot set up the window (%s)\n", SDL_GetError());
        SDL_Quit();
        return 1;
    }

    // The splash's layout in plain colours: a dark sky, a white band across the middle and sea below, so the
    // same outside watcher that times the game's splash times this program's first frame. One line of the sky
    // changes every frame, so every present carries a new image as the game's do.
    std::vector<uint32_t> pixels(static_cast<size_t>(kWidth) * kHeight);
    for (int y = 0; y < kHeight; ++y) {
        const uint32_t colour = y < 92 ? 0x603018u : y < 198 ? 0xFFFFFFu : 0xA06020u;  // 0x00BBGGRR
        for (int x = 0; x < kWidth; ++x) pixels[static_cast<size_t>(y * kWidth + x)] = colour;
    }

    const Uint64 start = SDL_GetTicks64();
    bool running = true;
    for (uint32_t frame = 0; running; ++frame) {
        const Uint64 frameStart = SDL_GetTicks64();
        if (lifeMs && frameStart - start >= lifeMs) break;
        uint32_t* line = &pixels[static_cast<size_t>(frame % 60) * kWidth];
        for (int x = 0; x < kWidth; ++x) line[x] ^= 0xFFFFFFu;
        SDL_UpdateTexture(texture, nullptr, pixels.data(), kWidth * 4);
        // Placed anew each frame, as the game places its picture in whatever size the window has.
        int outW = kWidth, outH = kHeight;
        SDL_GetRendererOutputSize(renderer, &outW, &outH);
        const int factor = std::max(1, std::min(outW / kWidth, outH / kHeight));
        const SDL_Rect dst{(outW - kWidth * factor) / 2, (outH - kHeight * factor) / 2, kWidth * factor,
                           kHeight * factor};
        SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
        SDL_RenderClear(renderer);
        SDL_RenderCopy(renderer, texture, nullptr, &dst);
        SDL_RenderPresent(renderer);

        // Sleep until the next frame is due, serving events as they come; never spin.
        SDL_Event e;
        while (running && SDL_PollEvent(&e)) running = Handle(e);
        for (Uint64 now = SDL_GetTicks64(); running && now < frameStart + kFrameMs; now = SDL_GetTicks64())
            if (SDL_WaitEventTimeout(&e, static_cast<int>(frameStart + kFrameMs - now))) running = Handle(e);
    }

    SDL_DestroyTexture(texture);
    SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}
