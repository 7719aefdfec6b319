#include <time.h>
// The cost of drawing one mid-run frame at the default window size, with Mesa's software
// renderer: run it under a display, e.g. `xvfb-run -a -s "-screen 0 1280x1024x24"
// build/release/snipwire_bench --benchmark_filter=Draw`.
#include <chrono>
#include <memory>
#include <string>

#include <GLES3/gl3.h>
#include <benchmark/benchmark.h>

#include "app/autoplayer.hpp"
#include "backend/desktop/multisample_frame.hpp"
#include "backend/desktop/window.hpp"
#include "backend/gl/renderer.hpp"
#include "content/scenes.hpp"
#include "platform/engine.hpp"
#include "platform/prefs.hpp"
#include "play.hpp"

namespace sw {
namespace {

constexpr double kFrame = 1.0 / 60.0;
// Far enough in for gates, pickups and the runner to be in view.
constexpr double kMidRun = 2.5;

// A window at the default size with the renderer ready to draw in it; without a display the
// benchmark is skipped with the reason.
bool OpenScreen(benchmark::State& state, Window& window, Renderer& renderer) {
    std::string error;
    if (!window.Open(Window::kDefaultWidth, Window::kDefaultHeight, error)) {
        state.SkipWithError(("no display: " + error).c_str());
        return false;
    }
    if (!renderer.Init(error)) {
        state.SkipWithError(error.c_str());
        return false;
    }
    return true;
}

void BM_DrawMidRunFrame(benchmark::State& state) {
    Window window;
    Renderer renderer;
    if (!OpenScreen(state, window, renderer)) {
        return;
    }
    MultisampleFrame frame;
    MemoryPrefsStorage storage;
    Engine engine(11, storage);
    engine.SetBuildList(content::BuildList());
    engine.LoadScene(content::kGameplayScene);
    Autoplayer player(false);
    const glm::ivec2 size = window.framebufferSize();
    for (double t = 0.0; engine.time.time < kMidRun; t += kFrame) {
        engine.input.BeginFrame(size.x, size.y);
        player.Feed(engine, t);
        engine.Frame(kFrame);
    }
    for (auto _ : state) {
        frame.Begin(size);
        renderer.Draw(engine, size);
        frame.Resolve();
        // The software renderer draws on its own threads: wait for the picture to be done.
        glFinish();
    }
    state.SetLabel(std::to_string(size.x) + "x" + std::to_string(size.y));
}
BENCHMARK(BM_DrawMidRunFrame)
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->UseRealTime();

// What the window's loop spends of a mid-run frame at a hard level on the main thread: the
// game's update and the draw calls handed to GL. The picture itself is finished (glFinish)
// outside the timing, as a GPU would rasterise it alongside.
void BM_WindowUpdateAndSubmitMidRun(benchmark::State& state) {
    Window window;
    Renderer renderer;
    if (!OpenScreen(state, window, renderer)) {
        return;
    }
    MultisampleFrame frame;
    const glm::ivec2 size = window.framebufferSize();
    std::unique_ptr<bench::Play> play;
    int frames = 0;
    bench::Percentiles percentiles;
    double cpuStep = 0, cpuDraw = 0;
    int n = 0;
    for (auto _ : state) {
        while (!play || frames >= 180 || !play->InState(LevelManager::LevelState::Playing)) {
            play.reset();
            play = std::make_unique<bench::Play>(10, false);
            // Drawn, untimed, every frame up to the stretch measured, as the window draws: the
            // first picture of a fresh engine's scene costs Mesa's software renderer some 20 ms,
            // which the game, one engine drawing every level's build and start, never pays.
            const auto drawn = [&](auto until) {
                return [&, until] {
                    frame.Begin(size);
                    renderer.Draw(play->engine, size);
                    frame.Resolve();
                    glFinish();
                    return until();
                };
            };
            play->PlayUntil(
                drawn([&] { return play->InState(LevelManager::LevelState::Playing); }));
            const double from = play->runTime + kMidRun;
            play->PlayUntil(drawn([&] { return play->runTime >= from; }));
            frames = 0;
        }
        timespec c0, c1, c2;
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &c0);
        const auto start = std::chrono::steady_clock::now();
        play->Step();
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &c1);
        frame.Begin(size);
        renderer.Draw(play->engine, size);
        const double seconds = bench::SecondsSince(start);
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &c2);
        cpuStep += (c1.tv_sec - c0.tv_sec) + 1e-9 * (c1.tv_nsec - c0.tv_nsec);
        cpuDraw += (c2.tv_sec - c1.tv_sec) + 1e-9 * (c2.tv_nsec - c1.tv_nsec);
        ++n;
        // The resolve goes with the rasterisation: drawn, it is one call; blitted, the software
        // renderer makes it wait for the picture, which a graphics processor does alongside.
        frame.Resolve();
        glFinish();
        ++frames;
        percentiles.Add(seconds);
        state.SetIterationTime(seconds);
    }
    percentiles.Report(state, {50, 95, 99});
    state.counters["cpuStep_us"] = cpuStep / n * 1e6;
    state.counters["cpuDraw_us"] = cpuDraw / n * 1e6;
}
BENCHMARK(BM_WindowUpdateAndSubmitMidRun)->Unit(benchmark::kMicrosecond)->UseManualTime();

}  // namespace
}  // namespace sw
