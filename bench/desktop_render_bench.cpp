// The cost of drawing one mid-run frame at the default window size, with Mesa's software
// renderer: run it under a display, e.g. `xvfb-run -a -s "-screen 0 1280x1024x24"
// build/release/snipwire_bench --benchmark_filter=Draw`.
#include <string>

#include <GLES3/gl3.h>
#include <benchmark/benchmark.h>

#include "app/autoplayer.hpp"
#include "backend/desktop/window.hpp"
#include "backend/gl/renderer.hpp"
#include "content/scenes.hpp"
#include "platform/prefs.hpp"

namespace sw {
namespace {

constexpr double kFrame = 1.0 / 60.0;
// Far enough in for gates, pickups and the runner to be in view.
constexpr double kMidRun = 2.5;

void BM_DrawMidRunFrame(benchmark::State& state) {
    Window window;
    std::string error;
    if (!window.Open(Window::kDefaultWidth, Window::kDefaultHeight, error)) {
        state.SkipWithError(("no display: " + error).c_str());
        return;
    }
    Renderer renderer;
    if (!renderer.Init(error)) {
        state.SkipWithError(error.c_str());
        return;
    }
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
        renderer.Draw(engine, size);
        // The software renderer draws on its own threads: wait for the picture to be done.
        glFinish();
    }
    state.SetLabel(std::to_string(size.x) + "x" + std::to_string(size.y));
}
BENCHMARK(BM_DrawMidRunFrame)
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->UseRealTime();

}  // namespace
}  // namespace sw
