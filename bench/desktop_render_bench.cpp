// The cost of drawing one mid-run frame at the default window size, with Mesa's software
// renderer: run it under a display, e.g. `xvfb-run -a -s "-screen 0 1280x1024x24"
// build/release/snipwire_bench --benchmark_filter=Draw`.
#include <algorithm>
#include <chrono>
#include <ctime>
#include <memory>
#include <string>
#include <vector>

#include <GLES3/gl3.h>
#include <benchmark/benchmark.h>

#include "app/autoplayer.hpp"
#include "backend/desktop/gl_context.hpp"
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

// The CPU time the calling thread has used: on a loaded machine the wall time of a frame also
// counts the waits for a core, which this leaves out.
double ThreadSeconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + 1e-9 * static_cast<double>(now.tv_nsec);
}

// A window at the default size; without a display the benchmark is skipped with the reason.
bool OpenScreen(benchmark::State& state, Window& window, GlContext& context) {
    std::string error;
    if (!window.Open(Window::kDefaultWidth, Window::kDefaultHeight, context, error)) {
        state.SkipWithError(("no display: " + error).c_str());
        return false;
    }
    return true;
}

// A renderer keeps handles into the engine it draws, which must not outlive that engine: one
// renderer per engine, made after the window.
std::unique_ptr<Renderer> NewRenderer(benchmark::State& state) {
    auto renderer = std::make_unique<Renderer>();
    std::string error;
    if (!renderer->Init(error)) {
        state.SkipWithError(error.c_str());
        return nullptr;
    }
    return renderer;
}

void BM_DrawMidRunFrame(benchmark::State& state) {
    Window window;
    GlContext context;
    if (!OpenScreen(state, window, context)) {
        return;
    }
    const std::unique_ptr<Renderer> renderer = NewRenderer(state);
    if (!renderer) {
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
        renderer->Draw(engine, size);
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
    GlContext context;
    if (!OpenScreen(state, window, context)) {
        return;
    }
    MultisampleFrame frame;
    const glm::ivec2 size = window.framebufferSize();
    std::unique_ptr<Renderer> renderer;
    std::unique_ptr<bench::Play> play;
    int frames = 0;
    bench::Percentiles percentiles;
    std::vector<double> cpu;
    for (auto _ : state) {
        while (!play || frames >= 180 || !play->InState(LevelManager::LevelState::Playing)) {
            renderer.reset();
            play.reset();
            play = std::make_unique<bench::Play>(10, false);
            renderer = NewRenderer(state);
            if (!renderer) {
                return;
            }
            // Drawn, untimed, every frame up to the stretch measured, as the window draws: the
            // first picture of a fresh engine's scene costs Mesa's software renderer some 20 ms,
            // which the game, one engine drawing every level's build and start, never pays.
            const auto drawn = [&](auto until) {
                return [&, until] {
                    frame.Begin(size);
                    renderer->Draw(play->engine, size);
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
        const double cpuStart = ThreadSeconds();
        const auto start = std::chrono::steady_clock::now();
        play->Step();
        frame.Begin(size);
        renderer->Draw(play->engine, size);
        const double seconds = bench::SecondsSince(start);
        cpu.push_back(ThreadSeconds() - cpuStart);
        // The resolve goes with the rasterisation: drawn, it is one call; blitted, the software
        // renderer makes it wait for the picture, which a graphics processor does alongside.
        frame.Resolve();
        glFinish();
        ++frames;
        percentiles.Add(seconds);
        state.SetIterationTime(seconds);
    }
    percentiles.Report(state, {50, 95, 99});
    // The main thread's own share, steadier than the wall time under load.
    if (!cpu.empty()) {
        std::sort(cpu.begin(), cpu.end());
        for (const size_t percent : {50, 99}) {
            state.counters["cpu_p" + std::to_string(percent) + "_us"] =
                1e6 * cpu[std::min(cpu.size() - 1, cpu.size() * percent / 100)];
        }
    }
}
BENCHMARK(BM_WindowUpdateAndSubmitMidRun)->Unit(benchmark::kMicrosecond)->UseManualTime();

}  // namespace
}  // namespace sw
