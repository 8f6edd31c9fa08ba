// The music: seven looping tunes written as note text, one per mission, the boss and the ending.
#include "companion/synth.hpp"

namespace synth {

namespace {

// Instruments: wave, duty, attack, decay, sustain, release, gain, cutoff, vibrato (cents, Hz, delay),
// detune, echo.
const Instrument kLeadSquare{Wave::Square, 0.25f, 0.006f, 0.18f, 0.55f, 0.09f, 0.17f,
                             4200.0f,      10.0f, 5.5f,   0.18f, 0.0f,  true};
// Same square wave as kLeadSquare but with half duty, shorter decay and release and zero vibrato
// depth, so each note is short and steady; the convoy and boss tunes use it.
const Instrument kLeadStaccato{Wave::Square, 0.5f, 0.003f, 0.09f, 0.35f, 0.05f, 0.24f,
                               3200.0f,      0.0f, 5.0f,   0.0f,  0.0f,  true};
// A 0.125 duty gives the narrowest pulse of these leads; only mission5 uses it.
const Instrument kLeadThin{Wave::Square, 0.125f, 0.004f, 0.2f, 0.6f, 0.1f, 0.15f,
                           3800.0f,      8.0f,   6.0f,   0.2f, 0.0f, true};
// Unlike the other kLead instruments, it sets a detune of 6 and leaves echo off, reading the
// values by the field order above.
const Instrument kLeadSaw{Wave::Saw, 0.5f, 0.015f, 0.25f, 0.65f, 0.1f, 0.36f, 2600.0f, 12.0f, 5.0f, 0.2f, 6.0f, false};
// Of the leads, this has the slowest attack (0.03), the longest release (0.2) and the deepest
// vibrato (16 cents).
const Instrument kLeadFlute{Wave::Triangle, 0.5f,  0.03f, 0.3f,  0.75f, 0.2f, 0.26f,
                            5000.0f,        16.0f, 4.8f,  0.25f, 0.0f,  true};
// Saw with a detune of 7 and echo on; it is mission7's lead.
const Instrument kBrass{Wave::Saw, 0.5f, 0.03f, 0.3f, 0.7f, 0.12f, 0.36f, 2400.0f, 10.0f, 5.0f, 0.25f, 7.0f, true};
// Zero vibrato depth and a high sustain of 0.8; it is the bass of every tune except mission2 and
// mission6.
const Instrument kBassTriangle{Wave::Triangle, 0.5f, 0.003f, 0.25f, 0.8f, 0.05f, 0.22f,
                               2400.0f,        0.0f, 5.0f,   0.0f,  0.0f, false};
// A cutoff of 650 is the lowest of all these instruments, which keeps this square bass dull;
// mission2 and mission6 use it.
const Instrument kBassSquare{Wave::Square, 0.5f, 0.003f, 0.15f, 0.6f, 0.04f, 0.15f,
                             650.0f,       0.0f, 5.0f,   0.0f,  0.0f, false};
// Short decay and a low sustain of 0.25; only mission2's arpeggio uses it.
const Instrument kArp{Wave::Triangle, 0.5f, 0.002f, 0.1f, 0.25f, 0.06f, 0.09f, 4000.0f, 0.0f, 5.0f, 0.0f, 0.0f, true};
const Instrument kStab{Wave::Saw, 0.5f, 0.002f, 0.1f, 0.25f, 0.05f, 0.11f, 1600.0f, 0.0f, 5.0f, 0.0f, 0.0f, false};
// An attack of 0.35 and a release of 0.5 make this the slowest to swell and fade; with a detune of
// 9 it holds mission3's sustained chord.
const Instrument kPad{Wave::Saw, 0.5f, 0.35f, 0.6f, 0.8f, 0.5f, 0.07f, 900.0f, 0.0f, 5.0f, 0.0f, 9.0f, false};
const Instrument kTremolo{Wave::Saw, 0.5f, 0.002f, 0.05f, 0.5f, 0.03f, 0.09f, 1800.0f, 0.0f, 5.0f, 0.0f, 0.0f, false};
// It has the lowest gain of all the instruments (0.06), below even the pad.
const Instrument kChords{Wave::Square, 0.5f, 0.02f, 0.3f, 0.55f, 0.12f, 0.06f, 1500.0f, 0.0f, 5.0f, 0.0f, 0.0f, false};
// Kick wave with every envelope time zero; kSoftDrums below differs only in gain (0.20) and cutoff
// (5000), and only mission3 uses it.
const Instrument kDrums{Wave::Kick, 0.5f, 0.0f, 0.0f, 0.0f, 0.0f, 0.30f, 9000.0f, 0.0f, 5.0f, 0.0f, 0.0f, false};
const Instrument kSoftDrums{Wave::Kick, 0.5f, 0.0f, 0.0f, 0.0f, 0.0f, 0.20f, 5000.0f, 0.0f, 5.0f, 0.0f, 0.0f, false};

// A track is note text, or a pattern over the tune's chord line at an octave.
struct TrackText {
    const Instrument* inst;
    const char* notes;  // nullptr: a pattern track
    // Read only when notes is nullptr; it goes with the tune's chord line and the octave to
    // ParsePattern.
    const char* pattern;
    // Only pattern tracks pass this on; note tracks here give 0.
    int octave;
};

// Text form of one tune; Compile copies its name, tempo and echo values into a Tune and parses its
// tracks.
struct TuneText {
    const char* name;
    double bpm;
    // Copied unchanged into the Tune.
    float echoSeconds, echoFeedback, echoMix;
    // Chord names with step counts; every tune's line here sums to 128, e.g. mission1 has six
    // chords of 16, two of 8 and a final 16.
    const char* chords;
    // Compile parses all four; in every tune here they run lead, bass, a middle part, then drums.
    TrackText tracks[4];
};

// Compile walks these in order, so Tunes returns mission1 to mission7 at indices 0 to 6. Every
// track must come to the same step count, e.g. mission1's lead is eight bars of 16 and its drums
// are seven 16-step groups plus a 16-step ending, both 128.
const TuneText kTuneTexts[] = {
    // Setting out: a bright, open sea shanty feel in D major.
    {"mission1",
     118.0,
     0.38f,
     0.28f,
     0.18f,
     "D:16 A:16 Bm:16 G:16 D:16 A:16 G:8 A:8 D:16",
     {{&kLeadSquare,
       "| F#5:4 A5:4 D6:6 A5:2 | C#6:4 B5:2 A5:2 E5:8 | D5:2 F#5:2 B5:4 A5:2 F#5:2 D5:4 | E5:4 G5:4 B5:4 A5:4 "
       "| F#5:4 A5:4 D6:4 E6:4 | F#6:6 E6:2 C#6:4 A5:4 | B5:4 D6:4 C#6:4 E6:4 | D6:12 r:4 |",
       nullptr, 0},
      {&kBassTriangle, nullptr, "1:4 5:2 8:2 1:4 5:4", 2},
      {&kStab, nullptr, "r:2 135:2 r:2 135:2 r:2 135:2 r:2 135:2", 4},
      {&kDrums, "[k+h:2 h:2 s+h:2 h:2 k+h:2 k+h:2 s+h:2 h:2]x7 k+h:2 h:2 s:2 h:2 s:2 s:2 s:2 s:2", nullptr, 0}}},
    // Through the minefield: A minor, driving eighths, a saw lead.
    {"mission2",
     134.0,
     0.34f,
     0.25f,
     0.15f,
     "Am:16 F:16 C:16 G:16 Am:16 F:16 Dm:8 E:8 Am:8 E:8",
     {{&kLeadSaw,
       "| A4:2 C5:2 E5:4 D5:2 C5:2 B4:2 C5:2 | A4:6 F4:2 A4:4 C5:4 | G4:2 C5:2 E5:4 G5:4 E5:4 | D5:6 B4:2 G4:8 "
       "| A4:2 C5:2 E5:4 A5:4 G5:2 E5:2 | F5:6 E5:2 C5:4 A4:4 | D5:4 F5:4 E5:4 G#5:4 | A5:8 E5:4 B4:4 |",
       nullptr, 0},
      {&kBassSquare, nullptr, "1:2 1:2 8:2 1:2 1:2 1:2 8:2 5:2", 2},
      {&kArp, nullptr, "1:1 3:1 5:1 8:1 5:1 3:1 1:1 3:1 5:1 8:1 5:1 3:1 1:1 3:1 5:1 3:1", 4},
      {&kDrums, "[k+h:2 h:2 s+h:2 k+h:2 k+h:2 h:2 s+h:2 h:2]x7 k+h:2 s:2 k:2 s:2 s:1 s:1 s:2 s:2 s:2", nullptr, 0}}},
    // The deep: D dorian, slow, a breathy flute over a pad, echoing like sonar.
    {"mission3",
     92.0,
     0.49f,
     0.4f,
     0.25f,
     "Dm:16 C:16 Dm:16 Am:16 Bb:16 C:16 Dm:16 Am:8 A:8",
     {{&kLeadFlute,
       "| D5:6 E5:2 F5:4 A5:4 | G5:8 E5:4 C5:4 | D5:4 F5:4 A5:4 C6:4 | B5:8 A5:8 "
       "| Bb5:6 A5:2 F5:4 D5:4 | C5:4 E5:4 G5:8 | F5:4 E5:4 D5:4 A4:4 | E5:8 C#5:8 |",
       nullptr, 0},
      {&kBassTriangle, nullptr, "1:12 5_:4", 2},
      {&kPad, nullptr, "135:16", 3},
      {&kSoftDrums, "[k:6 h:2 r:4 h:2 h:2]x7 k:6 h:2 r:2 h:2 h:2 h:2", nullptr, 0}}},
    // The convoy: E minor, bouncy and urgent, staccato square over octave bass.
    {"mission4",
     144.0,
     0.31f,
     0.22f,
     0.14f,
     "Em:16 C:16 D:16 B7:16 Em:16 C:16 Am:8 B7:8 Em:16",
     {{&kLeadStaccato,
       "| E5:3 G5:3 B5:2 A5:2 G5:2 F#5:2 G5:2 | E5:3 G5:3 C6:2 B5:4 G5:4 | F#5:3 A5:3 D6:2 C6:2 B5:2 A5:2 F#5:2 "
       "| D#5:4 F#5:4 B5:6 r:2 | E6:3 D6:3 B5:2 G5:2 A5:2 B5:4 | C6:3 B5:3 G5:2 E5:4 G5:4 "
       "| A5:3 C6:3 E6:2 D#6:4 F#5:4 | E5:4 B4:4 E5:6 r:2 |",
       nullptr, 0},
      {&kBassTriangle, nullptr, "1:2 8:2 1:2 8:2 1:2 8:2 1:2 8:2", 2},
      {&kStab, nullptr, "r:2 135:1 r:1 r:2 135:2 r:2 135:1 r:1 r:2 135:2", 4},
      {&kDrums, "[k+h:2 h:2 s+h:2 h:1 k:1 k+h:2 h:2 s+h:2 h:2]x7 s:2 s:2 s:2 s:2 k+s:2 k+s:2 k+o:4", nullptr, 0}}},
    // The last approach: a G minor march, thin square lead, snare rolls.
    {"mission5",
     112.0,
     0.4f,
     0.3f,
     0.16f,
     "Gm:16 Eb:16 Bb:16 F:16 Gm:16 Eb:16 Cm:8 D:8 Gm:8 D:8",
     {{&kLeadThin,
       "| G4:3 G4:1 D5:8 Bb4:2 A4:2 | G4:3 Bb4:1 Eb5:8 D5:2 C5:2 | D5:3 D5:1 F5:4 Bb5:6 A5:2 | A5:4 G5:2 F5:2 C5:8 "
       "| G5:3 G5:1 Bb5:4 D6:6 C6:2 | Bb5:4 G5:4 Eb5:4 G5:4 | C6:4 G5:4 A5:4 F#5:4 | G5:8 D5:4 F#5:4 |",
       nullptr, 0},
      {&kBassTriangle, nullptr, "1:4 5_:4 1:4 5_:4", 2},
      {&kChords, nullptr, "r:4 135:3 r:1 r:4 135:3 r:1", 4},
      {&kDrums, "[k:4 s:2 s:1 s:1 k:4 s:4]x7 s:1 s:1 s:1 s:1 s:2 s:2 s:1 s:1 s:1 s:1 k+s:4", nullptr, 0}}},
    // The boss: E phrygian, fast, a pumping bass against a half-step shift and a nervous tremolo.
    {"mission6",
     152.0,
     0.3f,
     0.2f,
     0.12f,
     "Em:16 F:16 Em:16 F:16 C:16 B:16 C:8 B7:8 B7:16",
     {{&kLeadStaccato,
       "| E5:2 r:2 E5:2 r:2 G5:4 F#5:2 E5:2 | F5:2 r:2 F5:2 r:2 A5:4 G5:2 F5:2 | E5:2 r:2 E5:2 r:2 B5:4 A5:2 G5:2 "
       "| F5:2 r:2 F5:2 r:2 C6:6 r:2 | E6:4 D6:2 C6:2 G5:4 E5:4 | D#6:4 C#6:2 B5:2 F#5:4 D#5:4 "
       "| E6:4 C6:4 D#6:4 A5:4 | B5:8 F#5:4 D#5:4 |",
       nullptr, 0},
      {&kBassSquare, nullptr, "1:1 1:1 8:1 1:1 1:1 1:1 8:1 1:1 1:1 1:1 8:1 1:1 1:1 1:1 8:1 1:1", 2},
      {&kTremolo, nullptr, "5:1 8:1 5:1 8:1 5:1 8:1 5:1 8:1 5:1 8:1 5:1 8:1 5:1 8:1 5:1 8:1", 4},
      {&kDrums,
       "[k+h:2 h:1 h:1 s+h:2 k:1 h:1 k+h:2 k:1 h:1 s+h:2 h:1 h:1]x7 s:1 s:1 s:1 s:1 s:1 s:1 s:1 s:1 "
       "k+s:2 k+s:2 k+s:2 k+s:2",
       nullptr, 0}}},
    // The ending: a C major fanfare with brass and full chords.
    {"mission7",
     108.0,
     0.42f,
     0.3f,
     0.18f,
     "C:16 F:16 G:16 C:16 Am:16 F:16 G:8 G7:8 C:16",
     {{&kBrass,
       "| G4:3 G4:1 C5:4 E5:4 G5:4 | A5:6 G5:2 F5:4 C5:4 | D5:3 D5:1 G5:4 B5:4 D6:4 | C6:12 r:4 "
       "| E6:3 E6:1 C6:4 A5:4 E5:4 | F5:4 A5:4 C6:4 F6:4 | D6:4 B5:4 F6:4 D6:4 | E6:4 D6:2 E6:2 C6:8 |",
       nullptr, 0},
      {&kBassTriangle, nullptr, "1:4 3:4 5:4 3:4", 2},
      {&kChords, nullptr, "135:6 135:2 135:4 135:4", 4},
      {&kDrums, "[k+h:4 s+h:4 k+h:2 k:2 s+h:4]x7 k:2 k:2 k:2 k:2 s:1 s:1 s:1 s:1 k+s+o:4", nullptr, 0}}},
};

// Builds every tune or none. A track with note text goes to ParseNotes, any other to ParsePattern
// over the chord line. The first track fixes the tune's step count and each later track must match
// it. On the first failure, error becomes the tune name and the reason, e.g. "mission2: track is
// 120 steps, the tune 128", and an empty vector is returned.
std::vector<Tune> Compile(std::string& error) {
    std::vector<Tune> tunes;
    for (const TuneText& tt : kTuneTexts) {
        Tune t;
        t.name = tt.name;
        t.bpm = tt.bpm;
        t.echoSeconds = tt.echoSeconds;
        t.echoFeedback = tt.echoFeedback;
        t.echoMix = tt.echoMix;
        for (const TrackText& tr : tt.tracks) {
            Track track;
            track.inst = tr.inst;
            // Set by the parser to the track's length in steps.
            uint32_t steps = 0;
            std::string why;
            bool ok = tr.notes ? ParseNotes(tr.notes, track.events, steps, why)
                               : ParsePattern(tt.chords, tr.pattern, tr.octave, track.events, steps, why);
            // t.steps is still 0 while the first track is parsed, so that track sets the length
            // the others are checked against.
            if (ok && t.steps != 0 && steps != t.steps) {
                ok = false;
                why = "track is " + std::to_string(steps) + " steps, the tune " + std::to_string(t.steps);
            }
            if (!ok) {
                error = t.name + ": " + why;
                // Tunes already compiled are dropped too, so the caller gets all seven or an empty
                // vector.
                return {};
            }
            // Stored only after the check, so a mismatched track never becomes the reference.
            t.steps = steps;
            t.tracks.push_back(std::move(track));
        }
        tunes.push_back(std::move(t));
    }
    return tunes;
}

}  // namespace

// Compiles on the first call only, and C++ runs that initialisation once even when first calls
// overlap. why is declared before tunes so it exists when Compile writes into it. A failure is
// kept: every later call returns the same empty vector and copies the same message, and why stays
// empty on success because Compile writes it only on failure.
const std::vector<Tune>& Tunes(std::string* error) {
    static std::string why;
    static const std::vector<Tune> tunes = Compile(why);
    if (error) *error = why;
    return tunes;
}

}  // namespace synth
