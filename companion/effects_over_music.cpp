// How far each effect stands above the music in the game's mix: the effect waves the game plays,
// each laid over the companion's tunes at the game's levels, the level of the 250 ms after its
// start against the 500 ms before it. `effects-over-music SOUND_DIR` prints the rise of every
// effect (median over every place tried); with --check it fails when one is under 6 dB.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "companion/effect_sounds.hpp"
#include "companion/synth.hpp"
#include "companion/wav.hpp"

namespace {

constexpr int kRate = 44100;
constexpr double kBefore = 0.5, kAfter = 0.25;  // seconds
constexpr double kWanted = 6.0;                 // dB

double Rms(const std::vector<float>& s, size_t from, size_t n) {
    double sum = 0.0;
    for (size_t i = from; i < from + n; ++i) sum += static_cast<double>(s[i]) * s[i];
    return std::sqrt(sum / static_cast<double>(n));
}

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    size_t m = v.size() / 2;
    return v.size() % 2 ? v[m] : (v[m - 1] + v[m]) / 2.0;
}

}  // namespace

int main(int argc, char** argv) {
    bool check = argc == 3 && std::string(argv[1]) == "--check";
    if (argc != 2 && !check) {
        std::fprintf(stderr, "usage: effects-over-music [--check] SOUND_DIR\n");
        return 2;
    }
    const std::string dir = argv[argc - 1];
    const std::vector<synth::Tune>& tunes = synth::Tunes();

    // The music of the six missions as the companion plays it at full level; the ending's tune
    // plays with no effect over it. The first seconds (the tune's fade-in) are left out.
    std::vector<std::vector<float>> music;
    for (int t = 0; t < 6 && t < static_cast<int>(tunes.size()); ++t) {
        synth::Player player(kRate);
        player.Request(t);
        std::vector<float> s(static_cast<size_t>(
            kRate * (2.0 + tunes[static_cast<size_t>(t)].steps * 60.0 / (tunes[static_cast<size_t>(t)].bpm * 4.0))));
        player.Render(s.data(), static_cast<int>(s.size()));
        music.push_back(std::move(s));
    }

    bool ok = true;
    std::printf("%-9s %8s %8s %8s  (dB over the music; %zu tunes)\n", "effect", "median", "10%", "lowest",
                music.size());
    for (const char* name : synth::kEffectNames) {
        std::vector<float> fx;
        int rate = 0;
        if (!synth::ReadWav(dir + "/" + name + ".wav", fx, rate) || rate != kRate) {
            std::fprintf(stderr, "effects-over-music: cannot read %s/%s.wav as 16-bit PCM at %d Hz\n", dir.c_str(),
                         name, kRate);
            return 1;
        }
        std::vector<double> rises;
        const size_t before = static_cast<size_t>(kBefore * kRate), after = static_cast<size_t>(kAfter * kRate);
        for (const std::vector<float>& m : music) {
            // An effect every 0.37 s: every beat position of the tunes is met sooner or later.
            for (size_t at = static_cast<size_t>(2.0 * kRate); at + after < m.size(); at += kRate * 37 / 100) {
                std::vector<float> mix(m.begin() + static_cast<long>(at - before),
                                       m.begin() + static_cast<long>(at + after));
                for (size_t i = 0; i < after && i < fx.size(); ++i) mix[before + i] += fx[i];
                double quiet = Rms(mix, 0, before), loud = Rms(mix, before, after);
                if (quiet > 0.0) rises.push_back(20.0 * std::log10(loud / quiet));
            }
        }
        std::vector<double> sorted = rises;
        std::sort(sorted.begin(), sorted.end());
        double median = Median(rises);
        bool enough = median >= kWanted;
        ok &= enough;
        std::printf("%-9s %+7.1f  %+7.1f  %+7.1f  %s\n", name, median, sorted[sorted.size() / 10], sorted.front(),
                    enough ? "ok" : "FAIL (under 6 dB)");
    }
    return check && !ok ? 1 : 0;
}
