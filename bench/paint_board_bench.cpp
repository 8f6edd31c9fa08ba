// Cost of one frame's composition at the most the game ever draws, against the bare memory
// traffic a composition cannot avoid, plus an empty frame and the window painter.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <memory>
#include <string>

#include "platform/common/system.hpp"
#include "platform/sim/sim_platform.hpp"
#include "play/traffic.hpp"
#include "render/render.hpp"
#include "runtime/frame_loop.hpp"
#include "runtime/windows.hpp"
#include "state/game.hpp"

namespace {

// CPU time of one floor iteration, measured before the benchmarks run: lets the frame benchmarks
// report how far they are above it. CPU time, because a busy machine inflates wall time.
double gFloorNanoseconds = 0;

double ThreadCpuNanoseconds() {
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) * 1e9 + static_cast<double>(ts.tv_nsec);
}

struct Bench {
    SimPlatform sim{ExecutableDir(), "/nonexistent-tidebreaker-bench"};
    Game g{sim};
    bool ok = false;
    std::string error;
    Bench() {
        ConnectWindows(g);
        CreateSurfaces(g);
        ok = LoadSprites(g, error);
        g.ShipMaxLife = 20;
        g.ShipLife = 17;
        g.ShipDir = 1;
        g.ShipX = 200;
        g.ShipY = 104;
    }
};

int16_t I16(int v) { return static_cast<int16_t>(v); }

// Every table full: the most one frame ever draws.
void FullLoad(Game& g) {
    g.Ammo = 7;
    g.Score = 123450;
    for (int i = 1; i <= g.Bombs.Size; ++i) g.Bombs(i) = {I16(13 * i), I16(20 + 3 * i), kTrue, {}};
    for (int i = 1; i <= g.BossShots.Size; ++i) g.BossShots(i) = {I16(5 * i + 20), I16(120 + 3 * i), kTrue};
    for (int i = 1; i <= g.Charges.Size; ++i) g.Charges(i) = {I16(12 * i), I16(120 + 7 * i), kTrue};
    for (int i = 1; i <= g.Planes.Size; ++i)
        g.Planes(i) = {I16(38 * i - 20), I16(25 + 4 * i), kTrue, I16(1 + i % 2), 2, 3, 0};
    for (int i = 1; i <= g.Subs.Size; ++i)
        g.Subs(i) = {I16(13 * i - 30), I16(130 + 7 * i), kTrue, 50, I16(1 + i % 2), 2, I16(i % 4 == 0 ? 3 : 0)};
    g.BossActive = kTrue;
    g.BossLife = 7;
    g.BossMaxLife = 12;
    g.BossX = 160;
    g.BossY = 290;
    for (int i = 1; i <= g.Blasts.Size; ++i) g.Blasts(i) = {I16(35 * i - 30), I16(140 + 15 * i), kTrue, I16(i % 12)};
    for (int i = 1; i <= g.Popups.Size; ++i) g.Popups(i) = {I16(50 * i), I16(36 * i), I16(120 + 20 * i), 20};
}

// The writes no composition can avoid: four layer-sized clears and three full-layer combines.
void FloorPass(Game& g, uint32_t salt) {
    std::fill(g.Pic1.Pixels.begin(), g.Pic1.Pixels.end(), 0u);
    std::fill(g.Pic2.Pixels.begin(), g.Pic2.Pixels.end(), 0xFFFFFFu);
    std::fill(g.Pic3.Pixels.begin(), g.Pic3.Pixels.end(), 0xFFFFFFu);
    std::fill(g.MainBoard.Pixels.begin(), g.MainBoard.Pixels.end(), 0x804020u);
    for (uint32_t pass = 1; pass <= 3; ++pass)
        for (int y = 0; y < 360; ++y) std::fill_n(&g.MainBoard.At(0, y), 400, pass + salt);
    benchmark::DoNotOptimize(g.MainBoard.Pixels.data());
    benchmark::ClobberMemory();
}

void BM_MemoryFloor(benchmark::State& state) {
    Bench b;
    uint32_t salt = 0;
    for (auto _ : state) FloorPass(b.g, ++salt);
    const double bytes = 4.0 * (3 * 400 * 360 + 480 * 360 + 3 * 400 * 360);
    state.SetBytesProcessed(static_cast<int64_t>(bytes * static_cast<double>(state.iterations())));
}

void ReportAgainstFloor(benchmark::State& state, double nanoseconds) {
    if (gFloorNanoseconds > 0) state.counters["x_floor"] = nanoseconds / gFloorNanoseconds;
}

void BM_PaintBoardFullLoad(benchmark::State& state) {
    Bench b;
    if (!b.ok) {
        state.SkipWithError(b.error.c_str());
        return;
    }
    FullLoad(b.g);
    PaintBoard(b.g);  // the popups' texts are rendered once, as in play
    const double start = ThreadCpuNanoseconds();
    for (auto _ : state) {
        PaintBoard(b.g);
        benchmark::DoNotOptimize(b.g.MainBoard.Pixels.data());
        benchmark::ClobberMemory();
    }
    const double ns = ThreadCpuNanoseconds() - start;
    ReportAgainstFloor(state, ns / static_cast<double>(std::max<benchmark::IterationCount>(state.iterations(), 1)));
}

// One frame of play with every table empty: all the frame's steps, in the frame loop's order.
void BM_EmptyFrame(benchmark::State& state) {
    Bench b;
    if (!b.ok) {
        state.SkipWithError(b.error.c_str());
        return;
    }
    Game& g = b.g;
    g.SubsSunk = 1;  // no boss due
    const double start = ThreadCpuNanoseconds();
    for (auto _ : state) {
        RunFrameSteps(g);
        benchmark::DoNotOptimize(g.MainBoard.Pixels.data());
        benchmark::ClobberMemory();
    }
    const double ns = ThreadCpuNanoseconds() - start;
    ReportAgainstFloor(state, ns / static_cast<double>(std::max<benchmark::IterationCount>(state.iterations(), 1)));
}

// The window painter on top of a frame: what each presented frame costs besides PaintBoard.
void BM_ComposeMainWindowInPlay(benchmark::State& state) {
    Bench b;
    if (!b.ok) {
        state.SkipWithError(b.error.c_str());
        return;
    }
    MainWindow& ui = b.g.ui;
    for (Control* c : {&ui.picFinal, &ui.picSplash, &ui.picDoor, &ui.Picture1}) c->Visible = kFalse;
    FullLoad(b.g);
    PaintBoard(b.g);
    for (auto _ : state) {
        Image img = ComposeMainWindow(b.g);
        benchmark::DoNotOptimize(img.pixels.data());
    }
}

// A yield in play when nothing changed since the last present: the check alone, which a frame runs
// at each of its yields.
void BM_YieldWithNothingChanged(benchmark::State& state) {
    Bench b;
    if (!b.ok) {
        state.SkipWithError(b.error.c_str());
        return;
    }
    MainWindow& ui = b.g.ui;
    for (Control* c : {&ui.picFinal, &ui.picSplash, &ui.picDoor, &ui.Picture1}) c->Visible = kFalse;
    FullLoad(b.g);
    PaintBoard(b.g);
    PresentWindows(b.g);
    for (auto _ : state) {
        PresentWindows(b.g);
        benchmark::ClobberMemory();
    }
}

// Measures the floor up front, the best of a few batches, so every frame benchmark can report
// its ratio.
void MeasureFloor() {
    Bench b;
    const int rounds = 200;
    double best = 0;
    for (int batch = 0; batch < 5; ++batch) {
        const double start = ThreadCpuNanoseconds();
        for (int r = 0; r < rounds; ++r) FloorPass(b.g, static_cast<uint32_t>(r));
        const double ns = (ThreadCpuNanoseconds() - start) / rounds;
        if (batch == 0 || ns < best) best = ns;
    }
    gFloorNanoseconds = best;
}

}  // namespace

BENCHMARK(BM_MemoryFloor);
BENCHMARK(BM_PaintBoardFullLoad);
BENCHMARK(BM_EmptyFrame);
BENCHMARK(BM_ComposeMainWindowInPlay);
BENCHMARK(BM_YieldWithNothingChanged);

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    MeasureFloor();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
