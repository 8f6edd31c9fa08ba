// The companion's synthesiser: instruments, tunes compiled from note text, and a player that mixes them.
#pragma once

#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

namespace synth {

// Kick..OpenHat are drums: a drum kit instrument uses Kick, and each note's pitch names its drum.
enum class Wave : uint8_t { Square, Triangle, Saw, Sine, Kick, Snare, Hat, OpenHat };

struct Instrument {
    Wave wave = Wave::Square;
    float duty = 0.5f;                                                      // squares only
    float attack = 0.005f, decay = 0.15f, sustain = 0.6f, release = 0.08f;  // seconds, level
    float gain = 0.15f;
    float cutoffHz = 6000.0f;  // one-pole low-pass: softens the naive edges
    float vibratoCents = 0.0f, vibratoHz = 5.5f, vibratoDelay = 0.2f;
    float detuneCents = 0.0f;  // a second oscillator, slightly off, for width
    bool echo = false;         // sent to the tune's echo
};

// One note or chord: up to four pitches starting together.
struct NoteEvent {
    uint32_t start = 0;   // step (a sixteenth note) within the loop
    uint32_t length = 0;  // steps
    uint8_t count = 0;
    uint8_t pitch[4] = {};  // MIDI note numbers; drums use their Wave as the "pitch"
};

struct Track {
    const Instrument* inst = nullptr;
    std::vector<NoteEvent> events;  // sorted by start
};

struct Tune {
    std::string name;
    double bpm = 120.0;
    uint32_t steps = 0;  // loop length in sixteenth notes
    float echoSeconds = 0.25f, echoFeedback = 0.3f, echoMix = 0.2f;
    std::vector<Track> tracks;
};

// Note text, one token per note: "E5:4" (pitch, length in sixteenths), "r:2" a rest, "C4+E4+G4:8" a
// chord, "k+h:2" drums (k kick, s snare, h hat, o open hat); a token without ":n" keeps the last
// length. "[ ... ]x3" repeats, "|" asserts a bar line (16 steps) so a miscounted bar is caught.
// Chord tracks: `Pattern` text over a chord line. Chord line tokens "Am:16", "G7:8"; pattern tokens
// name chord degrees ("1" root, "3", "5", "7", "8" octave, "9"; "_" after a degree lowers it an
// octave), e.g. "r:2 135:2" an off-beat stab, "1:4 5:2 8:2" a bass figure. The pattern repeats
// every bar and follows whichever chord is sounding.
bool ParseNotes(const std::string& text, std::vector<NoteEvent>& out, uint32_t& steps, std::string& error);
bool ParsePattern(const std::string& chords, const std::string& pattern, int octave, std::vector<NoteEvent>& out,
                  uint32_t& steps, std::string& error);

// The seven tunes, "mission1".."mission7", compiled once; index 0..6. Empty on a composition error,
// with the reason in `error` (the level check in render-tunes catches that before it ships).
const std::vector<Tune>& Tunes(std::string* error = nullptr);
// "mission1".."mission7" -> 0..6; anything else -> -1.
int TuneIndex(const std::string& keyword);
// The keyword in the keyword file's text: its first line, without the quotes the game puts around it.
std::string KeywordOf(const std::string& text);

constexpr int kMaxVoices = 16;
constexpr int kMaxTracks = 8;

struct Voice {
    bool active = false;
    const Instrument* inst = nullptr;
    int track = 0;
    uint32_t age = 0;
    uint8_t pitch = 0;
    double phase = 0.0, phase2 = 0.0, inc = 0.0;
    double t = 0.0;         // seconds since the note started
    double gateLeft = 0.0;  // seconds until release
    float level = 0.0f;     // envelope output
    float attackStep = 1.0f, decayCoef = 0.0f, releaseCoef = 0.0f;
    bool attacking = true, releasing = false;
    float lp = 0.0f, lpCoef = 1.0f;  // low-pass state
    float hp = 0.0f, hpIn = 0.0f;    // high-pass state (drums)
    uint32_t noise = 1;
};

// Mixes one tune at a time. The audio thread calls Render; the control thread asks for tunes and
// for the closing fade through atomics only, so the audio thread never waits on a lock.
class Player {
public:
    explicit Player(int sampleRate);

    // Control side (any thread).
    void Request(int tune) { wanted_.store(tune); }
    void Close() { closing_.store(true); }
    bool Closing() const { return closing_.load(); }
    // The player's music level, 0 (silent) .. 1 (full).
    void SetLevel(float level) { level_.store(level); }
    bool Silent() const { return silent_.load(); }  // after Close: the fade has finished

    // Audio side: fills `n` mono samples in [-1, 1].
    void Render(float* out, int n);

    int Current() const { return current_; }

private:
    void Start(int tune);
    void StepTo(uint32_t step);
    void Trigger(int track, const NoteEvent& ev);
    float VoiceSample(Voice& v);
    float Limit(float x) const;

    int rate_;
    double dt_;
    std::atomic<int> wanted_{-1};
    std::atomic<bool> closing_{false};
    std::atomic<bool> silent_{false};
    std::atomic<float> level_{1.0f};
    double levelNow_ = -1.0;  // the level playing now; below 0 before the first sample: taken at once

    const std::vector<Tune>& tunes_;
    int current_ = -1;
    double gain_ = 0.0;  // master ramp: fades between tunes and at the close
    double samplesPerStep_ = 1.0;
    double stepClock_ = 0.0;  // samples until the next step
    uint32_t step_ = 0;
    bool started_ = false;
    uint32_t ageCounter_ = 0;
    Voice voices_[kMaxVoices];
    size_t cursor_[kMaxTracks] = {};  // per track: next event
    std::vector<float> echo_;
    size_t echoPos_ = 0, echoLen_ = 1;
    uint32_t rng_ = 0x9e3779b9u;
};

float MidiHz(int midi);

}  // namespace synth
