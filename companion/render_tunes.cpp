// Writes the game's effect sounds and listening recordings of every tune and effect, after checking
// their levels. `render-tunes --check` only checks (a test); `render-tunes ASSETS_DIR` also writes.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "companion/effect_sounds.hpp"
#include "companion/synth.hpp"
#include "companion/wav.hpp"

namespace {

constexpr int kGameRate = 44100;       // the effect files the game plays
constexpr int kRecordingRate = 22050;  // recordings: small files, still fine to listen to
constexpr double kRecordingSeconds = 8.0;
// The peak limit in 16-bit counts is 32767·10^(-1/20) ≈ 29203.6, truncated to 29203.
const int kCeiling = static_cast<int>(32767.0 * std::pow(10.0, -1.0 / 20.0));  // -1 dBFS

// The raw peak in counts is kept so the ceiling test compares integers rather than rounded
// decibels.
struct Level {
    double peakDb, rmsDb;
    int peak;
};

Level Measure(const std::vector<float>& s) {
    // Peak and RMS are measured on 16-bit samples, the same units as kCeiling.
    std::vector<int16_t> pcm = synth::ToPcm16(s);
    int peak = 0;
    double sum = 0.0;
    for (int16_t v : pcm) {
        peak = std::max(peak, std::abs(static_cast<int>(v)));
        sum += static_cast<double>(v) * v;
    }
    double rms = pcm.empty() ? 0.0 : std::sqrt(sum / pcm.size());
    // Level relative to full scale: 32767 gives 0 dBFS and 16384 about -6 dBFS. Zero, from empty
    // or all-silent input, maps to -999, which always fails the -40 dBFS floor.
    auto db = [](double x) { return x > 0 ? 20.0 * std::log10(x / 32767.0) : -999.0; };
    return {db(peak), db(rms), peak};
}

bool Report(const std::string& what, const std::vector<float>& s, int rate) {
    Level l = Measure(s);
    // Passes only with a peak at or below kCeiling and an RMS above -40 dBFS; either failure
    // prints the same FAIL text.
    bool ok = l.peak <= kCeiling && l.rmsDb > -40.0;
    std::printf("%-16s %5.2f s  peak %6.2f dBFS  rms %6.2f dBFS  %s\n", what.c_str(),
                static_cast<double>(s.size()) / rate, l.peakDb, l.rmsDb,
                ok ? "ok" : "FAIL (peak above -1 dBFS or silent)");
    return ok;
}

// A tune as the companion plays it: `seconds` of music, then the closing fade to silence.
std::vector<float> PlayTune(int tune, int rate, double seconds, bool& fadedOut) {
    // A fresh player has no tune, so the request starts the tune on the first rendered sample,
    // fading it in over 20 ms.
    synth::Player player(rate);
    player.Request(tune);
    std::vector<float> s(static_cast<size_t>(seconds * rate));
    player.Render(s.data(), static_cast<int>(s.size()));
    // Closing ramps the gain to zero in at most 0.3 s, so the 0.5 s tail has room for the whole
    // fade.
    player.Close();
    std::vector<float> tail(static_cast<size_t>(0.5 * rate));
    player.Render(tail.data(), static_cast<int>(tail.size()));
    // A tune counts as faded out only if the player reports the fade finished and the tail's last
    // sample is exactly zero.
    fadedOut = player.Silent() && tail.back() == 0.0f;
    // Keep the fade itself, not the silence after it.
    size_t end = tail.size();
    while (end > 0 && tail[end - 1] == 0.0f) --end;
    s.insert(s.end(), tail.begin(), tail.begin() + static_cast<long>(end));
    return s;
}

// Each step is a sixteenth, four per beat; e.g. 64 steps at 120 bpm last 64·60/480 = 8 s.
double LoopSeconds(const synth::Tune& t) { return t.steps * 60.0 / (t.bpm * 4.0); }

}  // namespace

int main(int argc, char** argv) {
    // --check is recognised only as the single argument; any other single argument is taken as the
    // assets directory.
    bool check = argc == 2 && std::string(argv[1]) == "--check";
    if (argc != 2) {
        std::fprintf(stderr, "usage: render-tunes --check | render-tunes ASSETS_DIR\n");
        return 2;
    }
    std::string error;
    const std::vector<synth::Tune>& tunes = synth::Tunes(&error);
    // On a composition error Tunes gives an empty list, so this size test also catches that and
    // prints its reason.
    if (tunes.size() != 7) {
        std::fprintf(stderr, "render-tunes: the tunes do not compile: %s\n", error.c_str());
        return 1;
    }
    bool ok = true;
    // Every tune over its whole loop and a second round, at both rates, including the fade.
    for (int rate : {kGameRate, kRecordingRate}) {
        for (size_t i = 0; i < tunes.size(); ++i) {
            bool faded = false;
            // For example, an 8 s loop is rendered for 10 s, then the fade.
            std::vector<float> s = PlayTune(static_cast<int>(i), rate, LoopSeconds(tunes[i]) + 2.0, faded);
            ok &= Report(tunes[i].name + " @" + std::to_string(rate), s, rate);
            if (!faded) {
                std::printf("%s: the closing fade did not reach silence\n", tunes[i].name.c_str());
                ok = false;
            }
        }
    }
    // Expected lengths in seconds, in the order of kEffectNames; each effect may differ from its
    // entry by at most 0.05 s.
    const double expected[4] = {0.25, 0.8, 1.5, 0.3};
    for (int k = 0; k < 4; ++k) {
        std::vector<float> s = synth::RenderEffect(synth::kEffectNames[k], kGameRate);
        ok &= Report(synth::kEffectNames[k], s, kGameRate);
        if (std::fabs(static_cast<double>(s.size()) / kGameRate - expected[k]) > 0.05) {
            std::printf("%s: not %.2f s long\n", synth::kEffectNames[k], expected[k]);
            ok = false;
        }
    }
    // Every check runs before any file is opened, so a failing sound leaves the assets directory
    // untouched.
    if (!ok) {
        std::fprintf(stderr, "render-tunes: level check failed; nothing written\n");
        return 1;
    }
    if (check) return 0;

    std::string assets = argv[1];
    // A failed write is reported and makes the exit status 1, but the remaining files are still
    // written.
    auto write = [&](const std::string& path, const std::vector<float>& s, int rate) {
        if (!synth::WriteWav(path, s, rate)) {
            std::fprintf(stderr, "render-tunes: cannot write %s\n", path.c_str());
            ok = false;
        } else {
            std::printf("wrote %s\n", path.c_str());
        }
    };
    for (const char* name : synth::kEffectNames) {
        // Each effect is written twice: the game's copy at 44100 Hz under sounds/ and a listening
        // copy at 22050 Hz under recordings/.
        write(assets + "/sounds/" + name + ".wav", synth::RenderEffect(name, kGameRate), kGameRate);
        write(assets + "/recordings/effect-" + name + ".wav", synth::RenderEffect(name, kRecordingRate),
              kRecordingRate);
    }
    for (size_t i = 0; i < tunes.size(); ++i) {
        bool faded = false;
        // Each recording holds 8 s of its tune and then the closing fade, whatever the loop
        // length.
        write(assets + "/recordings/tune-" + tunes[i].name + ".wav",
              PlayTune(static_cast<int>(i), kRecordingRate, kRecordingSeconds, faded), kRecordingRate);
    }
    return ok ? 0 : 1;
}
