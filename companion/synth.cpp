// The companion's synthesiser: note text compiled to events, voices with envelopes, the mixing player.
#include "companion/synth.hpp"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <sstream>

#include "base/bits.hpp"

namespace synth {

namespace {

constexpr double kPi = 3.14159265358979323846;
// The whole mix's gain: the music sits well below the game's effects, which peak near -1 dBFS.
constexpr double kMasterGain = 0.55;
// Steps per bar, sixteen sixteenths; bar lines and chord patterns are checked against it.
constexpr uint32_t kBar = 16;

// Replaces every "[ ... ]xN" by N copies of its inside, innermost first.
bool ExpandRepeats(std::string text, std::string& out, std::string& error) {
    // Each round takes the first ']' and the nearest '[' before it, which is always an innermost
    // pair. So "a [b [c]x2]x3" first becomes "a [b  c  c ]x3", then three copies of "b c c".
    // Padding each copy with spaces keeps neighbouring tokens from fusing.
    for (;;) {
        size_t close = text.find(']');
        if (close == std::string::npos) break;
        size_t open = text.rfind('[', close);
        if (open == std::string::npos) {
            error = "']' without '['";
            return false;
        }
        size_t p = close + 1;
        if (p >= text.size() || text[p] != 'x') {
            error = "']' must be followed by xN";
            return false;
        }
        ++p;
        size_t q = p;
        while (q < text.size() && std::isdigit(static_cast<unsigned char>(text[q]))) ++q;
        if (q == p) {
            error = "']x' needs a count";
            return false;
        }
        // A count of 0 removes the group entirely.
        int count = std::atoi(text.substr(p, q - p).c_str());
        std::string inner = text.substr(open + 1, close - open - 1);
        std::string rep;
        for (int i = 0; i < count; ++i) rep += " " + inner + " ";
        text = text.substr(0, open) + rep + text.substr(q);
    }
    // Any '[' left once every ']' has been consumed has no partner.
    if (text.find('[') != std::string::npos) {
        error = "'[' without ']'";
        return false;
    }
    out = text;
    return true;
}

// Only plain positive decimals pass: "", "0", "-2" and "4a" are rejected.
bool ParseLength(const std::string& s, uint32_t& len) {
    if (s.empty()) return false;
    for (char c : s)
        if (!std::isdigit(static_cast<unsigned char>(c))) return false;
    len = static_cast<uint32_t>(std::atoi(s.c_str()));
    return len > 0;
}

// "C4", "F#5", "Bb3" -> MIDI number.
bool ParsePitch(const std::string& s, int& midi) {
    // Semitones above C for each letter, indexed from 'A'.
    static const int base[7] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
    if (s.size() < 2 || s[0] < 'A' || s[0] > 'G') return false;
    int semi = base[s[0] - 'A'];
    size_t i = 1;
    if (s[i] == '#') {
        ++semi;
        ++i;
    } else if (s[i] == 'b') {
        --semi;
        ++i;
    }
    if (i >= s.size()) return false;
    for (size_t k = i; k < s.size(); ++k)
        if (!std::isdigit(static_cast<unsigned char>(s[k]))) return false;
    // Octaves put C4 at (4+1)·12 = 60, so "A4" gives 69 and "Bb3" gives 48+11-1 = 58. Accidentals
    // may cross the octave: "Cb4" gives 59. Results outside MIDI's 0..127 fail.
    midi = (std::atoi(s.c_str() + i) + 1) * 12 + semi;
    return midi >= 0 && midi < 128;
}

bool ParseDrum(const std::string& s, int& code) {
    // A drum stores its Wave value as the pitch, and VoiceSample reads that back as the drum.
    if (s == "k") code = static_cast<int>(Wave::Kick);
    else if (s == "s") code = static_cast<int>(Wave::Snare);
    else if (s == "h") code = static_cast<int>(Wave::Hat);
    else if (s == "o") code = static_cast<int>(Wave::OpenHat);
    else return false;
    return true;
}

// Splits "head:len"; a missing length keeps `len`.
bool SplitToken(const std::string& tok, std::string& head, uint32_t& len) {
    // With no colon the whole token is the head and len keeps the previous token's length, so
    // "E5:2 D5 C5" gives three 2-step notes.
    size_t colon = tok.find(':');
    head = tok.substr(0, colon);
    if (colon == std::string::npos) return true;
    return ParseLength(tok.substr(colon + 1), len);
}

struct Chord {
    int root = 0;  // MIDI
    // Semitone offsets from the root; the defaults make a major chord with a minor seventh.
    int third = 4, fifth = 7, seventh = 10;
};

bool ParseChord(const std::string& s, int octave, Chord& c) {
    size_t i = 1;
    // The root is a letter plus an optional '#' or 'b', with the octave appended so ParsePitch can
    // read it. E.g. "F#m" at octave 3 gives root 54 and third 3.
    if (s.size() > 1 && (s[1] == '#' || s[1] == 'b')) i = 2;
    if (!ParsePitch(s.substr(0, i) + std::to_string(octave), c.root)) return false;
    std::string q = s.substr(i);
    // Unknown qualities fail; "7" and "m7" rely on the default minor seventh.
    if (q.empty()) {
    } else if (q == "m") {
        c.third = 3;
    } else if (q == "7") {
        c.seventh = 10;
    } else if (q == "m7") {
        c.third = 3;
    } else if (q == "maj7") {
        c.seventh = 11;
    } else if (q == "dim") {
        c.third = 3;
        c.fifth = 6;
        c.seventh = 9;
    } else if (q == "aug") {
        c.fifth = 8;
    } else if (q == "sus4") {
        c.third = 5;
    } else return false;
    return true;
}

// Maps a degree character to semitones above the root; any other character gives -1000, which
// ParsePattern treats as an error.
int DegreeOffset(const Chord& c, char d) {
    switch (d) {
        case '1': return 0;
        case '3': return c.third;
        case '5': return c.fifth;
        case '7': return c.seventh;
        case '8': return 12;
        case '9': return 14;
        default: return -1000;
    }
}

// Splits on whitespace; runs of spaces and newlines count as one separator.
std::vector<std::string> Tokens(const std::string& text) {
    std::istringstream in(text);
    std::vector<std::string> toks;
    std::string t;
    while (in >> t) toks.push_back(t);
    return toks;
}

// Band-limited step correction: t is the phase in [0,1) and dt the phase advance per sample.
// Within one sample of the jump it returns a polynomial that smooths the discontinuity, and
// elsewhere 0.
float PolyBlep(double t, double dt) {
    if (t < dt) {
        t /= dt;
        return static_cast<float>(t + t - t * t - 1.0);
    }
    if (t > 1.0 - dt) {
        t = (t - 1.0) / dt;
        return static_cast<float>(t * t + t + t + 1.0);
    }
    return 0.0f;
}

float Osc(Wave w, double t, double dt, float duty) {
    switch (w) {
        case Wave::Square: {
            // High while the phase is below duty. The rising edge at 0 gets a +BLEP; the falling
            // edge at duty gets a -BLEP, found by shifting the phase so that edge sits at 0.
            float v = t < duty ? 1.0f : -1.0f;
            v += PolyBlep(t, dt);
            v -= PolyBlep(std::fmod(t + 1.0 - duty, 1.0), dt);
            return v;
        }
        case Wave::Saw: return static_cast<float>(2.0 * t - 1.0) - PolyBlep(t, dt);
        // A triangle has corners but no jump, so it gets no correction.
        case Wave::Triangle: return static_cast<float>(4.0 * std::fabs(t - 0.5) - 1.0);
        default: return static_cast<float>(std::sin(2.0 * kPi * t));
    }
}

}  // namespace

// Equal temperament from A4: 69 gives 440 Hz and 81 gives 880 Hz.
float MidiHz(int midi) { return static_cast<float>(440.0 * std::pow(2.0, (midi - 69) / 12.0)); }

bool ParseNotes(const std::string& text, std::vector<NoteEvent>& out, uint32_t& steps, std::string& error) {
    std::string expanded;
    if (!ExpandRepeats(text, expanded, error)) return false;
    // Position and current length run across the whole text; the length starts at four steps.
    uint32_t pos = 0, len = 4;
    for (const std::string& tok : Tokens(expanded)) {
        if (tok == "|") {
            // A bar line makes no event; it only checks that the running position is a multiple of
            // 16.
            if (pos % kBar != 0) {
                error = "bar line at step " + std::to_string(pos);
                return false;
            }
            continue;
        }
        std::string head;
        if (!SplitToken(tok, head, len)) {
            error = "bad length in '" + tok + "'";
            return false;
        }
        // A rest only advances the position.
        if (head != "r") {
            NoteEvent ev;
            ev.start = pos;
            ev.length = len;
            std::string item;
            std::istringstream parts(head);
            while (std::getline(parts, item, '+')) {
                int p = 0;
                // Each '+' part may be a pitch or a drum name, so pitches and drums can share one
                // token.
                if (!ParsePitch(item, p) && !ParseDrum(item, p)) {
                    error = "bad note '" + item + "'";
                    return false;
                }
                if (ev.count == 4) {
                    error = "more than four notes in '" + tok + "'";
                    return false;
                }
                ev.pitch[ev.count++] = static_cast<uint8_t>(p);
            }
            // Events are appended in order of start, which StepTo's forward-only cursor relies on.
            out.push_back(ev);
        }
        pos += len;
    }
    // The text's total length in steps, used as the loop length.
    steps = pos;
    return true;
}

bool ParsePattern(const std::string& chords, const std::string& pattern, int octave, std::vector<NoteEvent>& out,
                  uint32_t& steps, std::string& error) {
    // The pattern: one bar of degree groups.
    struct Hit {
        uint32_t at, len;
        std::string degrees;
    };
    // Pattern lengths also carry from token to token, starting at four.
    std::vector<Hit> hits;
    uint32_t pos = 0, len = 4;
    for (const std::string& tok : Tokens(pattern)) {
        std::string head;
        if (!SplitToken(tok, head, len)) {
            error = "bad length in '" + tok + "'";
            return false;
        }
        if (head != "r") hits.push_back({pos, len, head});
        pos += len;
    }
    // The pattern must fill exactly one bar, so its hits repeat every 16 steps.
    if (pos != kBar) {
        error = "pattern is " + std::to_string(pos) + " steps, not one bar";
        return false;
    }

    uint32_t at = 0;
    // A chord without ":n" lasts a bar at first, and after that the last given length.
    len = 16;
    for (const std::string& tok : Tokens(chords)) {
        if (tok == "|") continue;
        std::string head;
        Chord c;
        if (!SplitToken(tok, head, len) || !ParseChord(head, octave, c)) {
            error = "bad chord '" + tok + "'";
            return false;
        }
        uint32_t end = at + len;
        // Hits are matched against the absolute step modulo 16, so a chord starting mid-bar picks
        // up the pattern from the middle of the bar.
        for (uint32_t s = at; s < end; ++s) {
            for (const Hit& h : hits) {
                if (h.at != s % kBar) continue;
                NoteEvent ev;
                ev.start = s;
                // A hit is cut at the chord change: in a G7:8 over steps 0..7, a 4-step hit at
                // step 6 lasts 2 steps.
                ev.length = std::min(h.len, end - s);
                for (size_t k = 0; k < h.degrees.size(); ++k) {
                    int off = DegreeOffset(c, h.degrees[k]);
                    if (off < -100) {
                        error = "bad degree in '" + h.degrees + "'";
                        return false;
                    }
                    // A '_' after a degree lowers it an octave: for Am at octave 3 (root 57), "1"
                    // gives 57 and "1_" gives 45.
                    if (k + 1 < h.degrees.size() && h.degrees[k + 1] == '_') {
                        off -= 12;
                        ++k;
                    }
                    if (ev.count == 4) {
                        error = "more than four degrees in '" + h.degrees + "'";
                        return false;
                    }
                    ev.pitch[ev.count++] = static_cast<uint8_t>(c.root + off);
                }
                out.push_back(ev);
            }
        }
        at = end;
    }
    steps = at;
    return true;
}

// Accepts exactly "mission1".."mission7": "mission3" gives 2, while "mission8" and "mission10"
// give -1.
int TuneIndex(const std::string& keyword) {
    if (keyword.size() == 8 && keyword.compare(0, 7, "mission") == 0 && keyword[7] >= '1' && keyword[7] <= '7')
        return keyword[7] - '1';
    return -1;
}

std::string KeywordOf(const std::string& text) {
    // Takes the first line only, up to CR or LF; the quotes are removed only when both ends have
    // one.
    std::string s = text.substr(0, text.find_first_of("\r\n"));
    if (s.size() >= 2 && s.front() == '"' && s.back() == '"') s = s.substr(1, s.size() - 2);
    return s;
}

// The echo buffer holds one second plus one sample, which Start uses to cap every tune's echo
// delay.
Player::Player(int sampleRate) : rate_(sampleRate), dt_(1.0 / sampleRate), tunes_(Tunes()) {
    // Room for the longest echo any tune uses; allocated here so the audio thread never allocates.
    echo_.assign(static_cast<size_t>(sampleRate) + 1, 0.0f);
}

// Render calls this only once the gain is zero, so cutting every voice and clearing the echo makes
// no click.
void Player::Start(int tune) {
    for (Voice& v : voices_) v.active = false;
    std::fill(echo_.begin(), echo_.end(), 0.0f);
    current_ = tune;
    started_ = false;
    // An out-of-range tune leaves the player idle with nothing started.
    if (tune < 0 || tune >= static_cast<int>(tunes_.size())) {
        current_ = -1;
        return;
    }
    const Tune& t = tunes_[static_cast<size_t>(tune)];
    // Samples per sixteenth: at 120 bpm and 44100 Hz this is 44100·60/480 = 5512.5. The fraction
    // is kept so the tempo stays exact on average.
    samplesPerStep_ = rate_ * 60.0 / (t.bpm * 4.0);
    stepClock_ = 0.0;
    step_ = 0;
    for (size_t& c : cursor_) c = 0;
    // Echo delay in samples, clamped between 1 and the buffer size; e.g. 0.25 s at 44100 Hz gives
    // 11025.
    echoLen_ = std::clamp<size_t>(static_cast<size_t>(t.echoSeconds * rate_), 1, echo_.size());
    echoPos_ = 0;
    started_ = true;
}

void Player::StepTo(uint32_t step) {
    const Tune& t = tunes_[static_cast<size_t>(current_)];
    // Each track's cursor moves forward through its start-sorted events and rewinds at step 0 for
    // the next loop. Tracks past kMaxTracks never sound.
    for (size_t k = 0; k < t.tracks.size() && k < kMaxTracks; ++k) {
        const std::vector<NoteEvent>& evs = t.tracks[k].events;
        if (step == 0) cursor_[k] = 0;
        while (cursor_[k] < evs.size() && evs[cursor_[k]].start == step)
            Trigger(static_cast<int>(k), evs[cursor_[k]++]);
    }
}

void Player::Trigger(int track, const NoteEvent& ev) {
    const Tune& t = tunes_[static_cast<size_t>(current_)];
    const Instrument* inst = t.tracks[static_cast<size_t>(track)].inst;
    // At 5512.5 samples per step a 4-step note lasts 0.5 s. The gap is min(0.025, 0.03), which
    // leaves a 0.475 s gate before release.
    double noteSeconds = ev.length * samplesPerStep_ / rate_;
    double gap = std::min(0.2 * samplesPerStep_ / rate_, 0.03);  // articulation: repeated notes stay distinct
    for (int i = 0; i < ev.count; ++i) {
        uint8_t pitch = ev.pitch[i];
        // The same pitch on the same track reuses its voice; otherwise a free one, else the oldest.
        Voice* slot = nullptr;
        for (Voice& v : voices_)
            if (v.active && v.track == track && v.pitch == pitch) {
                slot = &v;
                break;
            }
        if (!slot)
            for (Voice& v : voices_)
                if (!v.active) {
                    slot = &v;
                    break;
                }
        // When every voice is busy, the one with the lowest age is taken, which is the least
        // recently triggered.
        if (!slot) {
            slot = &voices_[0];
            for (Voice& v : voices_)
                if (v.age < slot->age) slot = &v;
        }
        Voice& v = *slot;
        // A retrigger carries on from where the sound was (level, phase, filter): no click.
        Voice was = v.active ? v : Voice{};
        // Everything else restarts, including time, gate and drum filter state; the attack climbs
        // again from the kept level.
        v = Voice{};
        v.phase = was.phase;
        v.phase2 = was.phase2;
        v.lp = was.lp;
        v.active = true;
        v.inst = inst;
        v.track = track;
        v.pitch = pitch;
        v.age = ++ageCounter_;
        v.gateLeft = std::max(noteSeconds - gap, 0.01);
        v.level = was.level;
        // Times are floored at 1 ms. The attack is linear, so from level 0 it reaches 1 after
        // attack seconds. Decay and release are exponential with those time constants.
        v.attackStep = static_cast<float>(dt_ / std::max(inst->attack, 0.001f));
        v.decayCoef = static_cast<float>(std::exp(-dt_ / std::max(inst->decay, 0.001f)));
        v.releaseCoef = static_cast<float>(std::exp(-dt_ / std::max(inst->release, 0.001f)));
        // A linear congruential step gives each voice a different noise seed; OR-ing in 1 keeps
        // the seed odd and never zero.
        rng_ = rng_ * 1664525u + 1013904223u;
        v.noise = rng_ | 1u;
        // Drum voices keep inc at 0, because their pitch chooses the drum instead.
        if (inst->wave < Wave::Kick) v.inc = MidiHz(pitch) * dt_;
        // One-pole coefficient 1 - e^(-2π·fc/rate), with fc capped at 0.45 of the rate; 6000 Hz at
        // 44100 Hz gives about 0.575.
        v.lpCoef =
            static_cast<float>(1.0 - std::exp(-2.0 * kPi * std::min<double>(inst->cutoffHz, rate_ * 0.45) * dt_));
    }
}

float Player::VoiceSample(Voice& v) {
    const Instrument& in = *v.inst;
    float s = 0.0f;
    // Meaningful only for drum kits; tonal voices ignore it.
    Wave drum = static_cast<Wave>(v.pitch);  // a drum kit's notes name the drum
    if (in.wave < Wave::Kick) {
        double inc = v.inc;
        if (in.vibratoCents > 0.0f && v.t > in.vibratoDelay) {
            // Vibrato depth ramps in over 0.3 s after the delay, then bends the increment by up to
            // ±vibratoCents.
            double depth = std::min((v.t - in.vibratoDelay) / 0.3, 1.0) * in.vibratoCents;
            inc *= std::pow(2.0, depth * std::sin(2.0 * kPi * in.vibratoHz * v.t) / 1200.0);
        }
        s = Osc(in.wave, v.phase, inc, in.duty);
        v.phase += inc;
        if (v.phase >= 1.0) v.phase -= 1.0;
        if (in.detuneCents != 0.0f) {
            double inc2 = inc * std::pow(2.0, in.detuneCents / 1200.0);
            // Averaging the two oscillators adds width without raising the level.
            s = 0.5f * (s + Osc(in.wave, v.phase2, inc2, in.duty));
            v.phase2 += inc2;
            if (v.phase2 >= 1.0) v.phase2 -= 1.0;
        }
        // Envelope.
        if (!v.releasing && v.gateLeft <= 0.0) v.releasing = true;
        if (v.releasing) {
            v.level *= v.releaseCoef;
            if (v.level < 1e-4f) v.active = false;
        } else if (v.attacking) {
            v.level += v.attackStep;
            if (v.level >= 1.0f) {
                v.level = 1.0f;
                v.attacking = false;
            }
        } else {
            // Decay moves the level toward sustain exponentially, approaching it without reaching
            // it exactly.
            v.level = in.sustain + (v.level - in.sustain) * v.decayCoef;
        }
        s *= v.level;
    } else {
        // Drums: their own fixed shapes; noise from a per-voice xorshift.
        v.noise = XorShift32(v.noise);
        // Noise scaled to [-1, 1).
        float n = static_cast<float>(v.noise) / 2147483648.0f - 1.0f;
        double t = v.t;
        switch (drum) {
            case Wave::Kick: {
                // Drums ignore the gate and envelope, and each ends on its own time limit. The
                // kick's pitch falls from 168 Hz to 48 Hz with a 35 ms time constant, and its
                // amplitude dies away over 0.16 s.
                double f = 48.0 + 120.0 * std::exp(-t / 0.035);
                v.phase += f * dt_;
                s = static_cast<float>(std::sin(2.0 * kPi * v.phase) * std::exp(-t / 0.16));
                if (t > 0.8) v.active = false;
                break;
            }
            case Wave::Snare: {
                float hp = n - v.hpIn + 0.6f * v.hp;  // a gentle high-pass: takes the boom out of the noise
                v.hpIn = n;
                v.hp = hp;
                // A 185 Hz tone with a faster 40 ms decay gives the snare its body.
                v.phase += 185.0 * dt_;
                s = static_cast<float>(0.55 * hp * std::exp(-t / 0.09) +
                                       0.5 * std::sin(2.0 * kPi * v.phase) * std::exp(-t / 0.04));
                if (t > 0.6) v.active = false;
                break;
            }
            default: {
                float hp = n - v.hpIn + 0.2f * v.hp;
                v.hpIn = n;
                v.hp = hp;
                // Closed hats decay with 25 ms and stop at 0.2 s; open hats decay with 140 ms and
                // stop at 1.12 s. Any other drum value sounds as a closed hat.
                double decay = drum == Wave::OpenHat ? 0.14 : 0.025;
                s = static_cast<float>(0.3 * hp * std::exp(-t / decay));
                if (t > decay * 8.0) v.active = false;
                break;
            }
        }
    }
    v.t += dt_;
    v.gateLeft -= dt_;
    // One-pole low-pass: rounds the edges so the mix stays gentle.
    v.lp += v.lpCoef * (s - v.lp);
    // The instrument's gain is applied after the filter.
    return v.lp * in.gain;
}

float Player::Limit(float x) const {
    // Soft knee above 0.7, never past 0.88 (about -1.1 dBFS).
    constexpr float knee = 0.7f, ceiling = 0.88f;
    float a = std::fabs(x);
    if (a <= knee) return x;
    // Above the knee the excess is squeezed by tanh, which stays below 1, so the output stays
    // under 0.88; e.g. 0.8 becomes about 0.791.
    float y = knee + (ceiling - knee) * std::tanh((a - knee) / (ceiling - knee));
    return x < 0 ? -y : y;
}

void Player::Render(float* out, int n) {
    // Per-sample ramp steps: the close fade takes 0.3 s from full gain, a switch 50 ms and a
    // fade-in 20 ms. The level follower moves at most 1 per 50 ms.
    const double fadeClose = 1.0 / (0.3 * rate_), fadeSwitch = 1.0 / (0.05 * rate_), fadeIn = 1.0 / (0.02 * rate_);
    const double fadeLevel = 1.0 / (0.05 * rate_);
    for (int i = 0; i < n; ++i) {
        // The control atomics are read every sample, so a request or close takes effect on the
        // next sample rendered.
        bool closing = closing_.load(std::memory_order_relaxed);
        int wanted = wanted_.load(std::memory_order_relaxed);
        if (wanted >= static_cast<int>(tunes_.size())) wanted = -1;  // no such tune: silence
        if (closing) {
            gain_ = std::max(0.0, gain_ - fadeClose);
            // Once the close fade ends, the rest of this buffer and every later call while closing
            // are zeros.
            if (gain_ <= 0.0) {
                silent_.store(true);
                std::fill(out + i, out + n, 0.0f);
                return;
            }
        } else if (wanted != current_) {
            // Nothing playing yet starts at once; a tune playing fades out first.
            gain_ = current_ < 0 ? 0.0 : std::max(0.0, gain_ - fadeSwitch);
            // Start runs only at zero gain; a wanted value of -1 leaves the music stopped after
            // the fade.
            if (gain_ <= 0.0) Start(wanted);
        } else {
            gain_ = std::min(1.0, gain_ + fadeIn);
        }
        float mix = 0.0f, send = 0.0f;
        if (current_ >= 0 && started_) {
            const Tune& t = tunes_[static_cast<size_t>(current_)];
            // A step fires when the clock runs out. Adding samplesPerStep_ to the leftover keeps
            // fractional counts exact, so 5512.5 alternates between 5513 and 5512 samples.
            if (stepClock_ <= 0.0) {
                StepTo(step_);
                step_ = (step_ + 1) % t.steps;
                stepClock_ += samplesPerStep_;
            }
            stepClock_ -= 1.0;
            for (Voice& v : voices_) {
                if (!v.active) continue;
                float s = VoiceSample(v);
                mix += s;
                if (v.inst->echo) send += s;
            }
            // Circular delay: the sample read was written echoLen_ samples ago. It is written back
            // scaled by the feedback, plus this sample's send, and heard at echoMix.
            float e = echo_[echoPos_];
            echo_[echoPos_] = send + e * t.echoFeedback;
            echoPos_ = (echoPos_ + 1) % echoLen_;
            mix += e * t.echoMix;
        }
        // The player's music level, followed within about 50 ms so a change makes no click.
        double level = static_cast<double>(level_.load(std::memory_order_relaxed));
        // The first sample takes the level at once; after that the level moves at most fadeLevel
        // per sample.
        levelNow_ = levelNow_ < 0.0 ? level : levelNow_ + std::clamp(level - levelNow_, -fadeLevel, fadeLevel);
        // Gain and limiter act before the level, so lowering the level scales the limited mix
        // without changing how hard it is limited.
        out[i] = Limit(static_cast<float>(mix * kMasterGain * gain_)) * static_cast<float>(levelNow_);
    }
}

}  // namespace synth
