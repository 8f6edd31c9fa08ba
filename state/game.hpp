// The one record that holds everything the game knows. Every procedure takes it first.
#pragma once

#include <array>
#include <cassert>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "base/flag.hpp"
#include "base/numbers.hpp"
#include "state/controls.hpp"
#include "state/painter_state.hpp"
#include "state/random.hpp"
#include "state/surface.hpp"

class Platform;

// A fixed table indexed 1..N, as the game numbers its records.
template <typename T, int N>
struct Table {
    std::array<T, N> rec{};
    static constexpr int Size = N;
    T& operator()(int i) {
        if (i < 1 || i > N) std::abort();
        return rec[static_cast<size_t>(i - 1)];
    }
    const T& operator()(int i) const {
        if (i < 1 || i > N) std::abort();
        return rec[static_cast<size_t>(i - 1)];
    }
};

// Where a new entry goes in a table that never refuses one (submarines, planes, bombs, blasts):
// the lowest record not in use, else the last record, whatever it holds.
template <typename T, int N>
int LowestFreeOrLast(const Table<T, N>& t) {
    for (int i = 1; i < N; ++i)
        if (t(i).Active == 0) return i;
    return N;
}

struct ChargeRec {
    int16_t X = 0, Y = 0;
    Flag Active;
};
struct SubRec {
    int16_t X = 0, Y = 0;
    Flag Active;
    int16_t Points = 0, Dir = 0, Speed = 0, Sinking = 0;
};
struct PlaneRec {
    int16_t X = 0, Y = 0;
    Flag Active;
    int16_t Dir = 0, Speed = 0, BombsLeft = 0;
    Flag PassStarted;
};
struct BombRec {
    int16_t X = 0, Y = 0;
    Flag Active;
    Fixed Drift;
};
struct BlastRec {
    int16_t X = 0, Y = 0;
    Flag Active;
    int16_t Frame = 0;
};
struct PopupRec {
    int16_t Value = 0, X = 0, Y = 0;
    uint8_t Life = 0;
};
struct BossShotRec {
    int16_t X = 0, Y = 0;
    Flag Active;
};
struct ScoreRec {
    std::string Name;
    int32_t Score = 0;
    std::string Date;
};

// State of the frame loop's current run, and counters kept for tests and tools.
struct LoopState {
    int64_t FrameDeadline = 0;
    int16_t AmmoTick = 0;
    int16_t SpawnTick = 0;
    bool runRequested = false;   // a new run starts once the stack has unwound to the driver
    int64_t frames = 0;          // frames run since the program started
    int64_t frameStartTick = 0;  // tick at which the latest frame started
};

struct Game {
    Platform* platform = nullptr;

    // Ship and score.
    int16_t ShipX = 0, ShipY = 0;
    uint8_t ShipDir = 0;
    Fixed ShipSpeed;
    int16_t ShipLife = 0, ShipMaxLife = 0, Ammo = 0;
    Fixed LastDropTime;
    int32_t Score = 0;
    std::string PlayerName;

    // Counters and flags of play.
    int16_t SubCount = 0, PlaneCount = 0, ChargeCount = 0, BombCount = 0, SubsSunk = 0;
    Flag Paused, BossDefeated;
    int16_t BossMaxLife = 0, LoadTicks = 0;

    // The boss.
    Flag BossActive;
    int16_t BossX = 0, BossY = 0, BossTargetX = 0, BossTargetY = 0, BossLife = 0;
    uint8_t BossFireDelay = 0, BossFireCooldown = 0;
    Flag SubJustSunk;

    // A variable of the main window.
    Flag SkipKeys;

    Table<ChargeRec, 30> Charges;
    Table<SubRec, 30> Subs;
    Table<PlaneRec, 10> Planes;
    Table<BombRec, 30> Bombs;
    Table<BlastRec, 10> Blasts;
    Table<PopupRec, 10> Popups;
    Table<BossShotRec, 70> BossShots;
    Table<ScoreRec, 10> HighScores;
    std::string highScorePath;          // where data.dat lives; decided at its first use (HighScoreFile)
    bool highScoresUnreadable = false;  // the last load could not read data.dat: no save may replace it
    std::string keywordPath;  // where the music's keyword file lives; decided at its first use (MusicKeywordFile)

    LoopState loop;
    RandomSource rng;

    // Windows, controls and timers.
    MainWindow ui;
    HighWindow high;

    // Drawing surfaces and pictures.
    Surface MainBoard, Pic1, Pic2, Pic3, PicSign, PicSignM;
    Sprites sprites;
    uint64_t boardVersion = 0;  // raised whenever MainBoard's image changes
    PainterState painter;       // the window painters' memory between presents
    // What Yield runs: the runtime's service of events, timers and presents, put here by
    // ConnectWindows so the rules can yield without depending on the runtime.
    Handler serveWindows = nullptr;

    explicit Game(Platform& p) : platform(&p) {}
    Game(const Game&) = delete;
    Game& operator=(const Game&) = delete;
};

// A new game or mission frees every entity record wholesale: only Active (Life for popups) is
// cleared; the other fields stay until the record is reused.
void FreeEveryRecord(Game& g);
