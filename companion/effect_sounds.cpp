// The game's four sound effects, synthesised from noise, sweeps and envelopes.
#include "companion/effect_sounds.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "base/bits.hpp"

namespace synth {

const char* const kEffectNames[4] = {"hit", "explo", "boss", "BossFire"};

namespace {

constexpr double kPi = 3.14159265358979323846;

// A fixed-seed noise source, so a regeneration gives the same files.
struct Noise {
    uint32_t s = 0x2545F491u;
    float Next() {
        s = XorShift32(s);
        return static_cast<float>(s) / 2147483648.0f - 1.0f;
    }
};

struct LowPass {
    double y = 0.0;
    double Step(double x, double cutoff, double rate) {
        double a = 1.0 - std::exp(-2.0 * kPi * std::min(cutoff, rate * 0.45) / rate);
        y += a * (x - y);
        return y;
    }
};

// Linear ramps at both ends (no clicks), a gentle saturation that lifts the body of the sound
// towards its peaks (so it carries over the music), then scaled so the loudest sample sits at
// -1.1 dBFS, just under the ceiling the level check allows. The music plays lower (synth.cpp):
// every effect stands well above it in the game's mix (effects-over-music measures it).
void Finish(std::vector<float>& s, int rate, double fadeIn, double fadeOut, double drive) {
    size_t in = static_cast<size_t>(fadeIn * rate), out = static_cast<size_t>(fadeOut * rate);
    for (size_t i = 0; i < in && i < s.size(); ++i) s[i] *= static_cast<float>(i) / static_cast<float>(in);
    for (size_t i = 0; i < out && i < s.size(); ++i)
        s[s.size() - 1 - i] *= static_cast<float>(i) / static_cast<float>(out);
    auto normalize = [&s](double level) {
        float peak = 0.0f;
        for (float v : s) peak = std::max(peak, std::fabs(v));
        if (peak <= 0.0f) return;
        float k = static_cast<float>(level) / peak;
        for (float& v : s) v *= k;
    };
    normalize(1.0);
    for (float& v : s) v = static_cast<float>(std::tanh(drive * v) / std::tanh(drive));
    normalize(std::pow(10.0, -1.1 / 20.0));
}

// A ship plate struck: a falling thump, a short metallic ring and a burst of grit.
std::vector<float> Hit(int rate) {
    std::vector<float> s(static_cast<size_t>(0.25 * rate));
    Noise noise;
    LowPass lp;
    double phase = 0.0;
    for (size_t i = 0; i < s.size(); ++i) {
        double t = static_cast<double>(i) / rate;
        double f = 105.0 + 230.0 * std::exp(-t / 0.05);
        phase += f / rate;
        double thump = std::sin(2.0 * kPi * phase) * std::exp(-t / 0.07);
        double ring = (std::sin(2.0 * kPi * 1230.0 * t) + 0.7 * std::sin(2.0 * kPi * 1865.0 * t) +
                       0.4 * std::sin(2.0 * kPi * 2610.0 * t)) *
                      std::exp(-t / 0.045) * 0.22;
        double grit = lp.Step(noise.Next(), 2600.0, rate) * std::exp(-t / 0.025) * 1.1;
        s[i] = static_cast<float>(thump + ring + grit);
    }
    Finish(s, rate, 0.002, 0.03, 2.0);
    return s;
}

// Underwater blast: a soft swell of dark noise whose brightness sinks, over a low rumble. Soft edges
// and a muted top, because it is heard twice in a row when a boss goes down.
std::vector<float> Explo(int rate) {
    std::vector<float> s(static_cast<size_t>(0.8 * rate));
    Noise noise;
    LowPass a, b;
    double phase = 0.0;
    for (size_t i = 0; i < s.size(); ++i) {
        double t = static_cast<double>(i) / rate;
        double cutoff = 180.0 + 1500.0 * std::exp(-t / 0.12);
        double n = b.Step(a.Step(noise.Next(), cutoff, rate), cutoff, rate);
        double env = (1.0 - std::exp(-t / 0.012)) * std::exp(-t / 0.22);
        double f = 36.0 + 50.0 * std::exp(-t / 0.15);
        phase += f / rate;
        double rumble = std::sin(2.0 * kPi * phase) * (1.0 - std::exp(-t / 0.015)) * std::exp(-t / 0.3) * 0.3;
        double tail = t > 0.55 ? 0.5 + 0.5 * std::cos(kPi * (t - 0.55) / 0.25) : 1.0;
        s[i] = static_cast<float>((n * 9.0 * env + rumble) * tail);
    }
    Finish(s, rate, 0.004, 0.01, 2.0);
    return s;
}

// The boss arrives: three sonar pings with a faint return each, over a slow low warning pulse.
std::vector<float> Boss(int rate) {
    std::vector<float> s(static_cast<size_t>(1.5 * rate));
    const double pings[3] = {0.0, 0.5, 1.0};
    const double level[3] = {1.0, 0.7, 0.5};
    double phase = 0.0;
    for (size_t i = 0; i < s.size(); ++i) {
        double t = static_cast<double>(i) / rate;
        double v = 0.0;
        for (int k = 0; k < 3; ++k) {
            for (int echo = 0; echo < 2; ++echo) {
                double u = t - pings[k] - echo * 0.17;
                if (u < 0.0) continue;
                double f = 1150.0 - 40.0 * std::min(u / 0.3, 1.0);
                double env = std::min(u / 0.004, 1.0) * std::exp(-u / 0.16) * (echo ? 0.28 : 1.0);
                v += level[k] * env * (std::sin(2.0 * kPi * f * u) + 0.15 * std::sin(4.0 * kPi * f * u));
            }
        }
        // Low pulse: D3 and its fifth, swelling in and out twice a second.
        phase += 146.8 / rate;
        double tri = 4.0 * std::fabs(phase - std::floor(phase) - 0.5) - 1.0;
        double tri5 = 4.0 * std::fabs(phase * 1.5 - std::floor(phase * 1.5) - 0.5) - 1.0;
        double pulse = 0.5 - 0.5 * std::cos(2.0 * kPi * 2.0 * t);
        double shape = std::min(t / 0.1, 1.0) * std::min((1.5 - t) / 0.3, 1.0);
        v += (tri + 0.6 * tri5) * pulse * shape * 0.22;
        s[i] = static_cast<float>(v);
    }
    Finish(s, rate, 0.003, 0.02, 1.5);
    return s;
}

// The boss fires its pair: two quick rising chirps, the second a little higher, with a fizz of bubbles.
std::vector<float> BossFire(int rate) {
    std::vector<float> s(static_cast<size_t>(0.3 * rate));
    Noise noise;
    LowPass lpTone, lpNoise;
    double ph[2] = {0.0, 0.0};
    for (size_t i = 0; i < s.size(); ++i) {
        double t = static_cast<double>(i) / rate;
        double v = 0.0;
        for (int k = 0; k < 2; ++k) {
            double u = t - k * 0.075;
            if (u < 0.0) continue;
            double f = (200.0 + 700.0 * (1.0 - std::exp(-u / 0.06))) * (k ? 1.06 : 1.0);
            ph[k] += f / rate;
            double frac = ph[k] - std::floor(ph[k]);
            double wave = (frac < 0.5 ? 1.0 : -1.0) * 0.5 + (2.0 * frac - 1.0) * 0.5;
            double env = std::min(u / 0.003, 1.0) * std::exp(-u / 0.055);
            v += wave * env;
        }
        double tone = lpTone.Step(v, 2400.0, rate);
        double fizz = lpNoise.Step(noise.Next(), 3500.0, rate) * std::exp(-t / 0.09) * 0.5;
        s[i] = static_cast<float>(tone + fizz);
    }
    Finish(s, rate, 0.002, 0.03, 2.0);
    return s;
}

}  // namespace

std::vector<float> RenderEffect(const std::string& name, int rate) {
    if (name == "hit") return Hit(rate);
    if (name == "explo") return Explo(rate);
    if (name == "boss") return Boss(rate);
    if (name == "BossFire") return BossFire(rate);
    return {};
}

}  // namespace synth
