// Cost of one steady frame of the gameplay scene: CPU time, and heap allocations, which must
// stay at zero once the level is running.
#include <atomic>
#include <cstdlib>
#include <new>

#include <benchmark/benchmark.h>

#include "content/scenes.hpp"
#include "platform/engine.hpp"

namespace {

std::atomic<long long> allocationCount{0};

}  // namespace

void* operator new(std::size_t size) {
    allocationCount.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size == 0 ? 1 : size)) {
        return p;
    }
    throw std::bad_alloc();
}

void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}

namespace {

constexpr double kFrame = 1.0 / 60.0;
// Frames after the tap before measuring, and frames measured: both end before the runner
// reaches the first track item, so nothing but running happens while measuring.
constexpr int kWarmFrames = 10;
constexpr int kMeasuredFrames = 50;

void Step(sw::Engine& engine) {
    engine.input.BeginFrame(1080, 1920);
    engine.Frame(kFrame);
}

void BM_SteadyRunFrame(benchmark::State& state) {
    long long allocations = 0;
    long long frames = 0;
    for (auto _ : state) {
        state.PauseTiming();
        sw::MemoryPrefsStorage storage;
        sw::Engine engine(7, storage);
        engine.SetBuildList(sw::content::BuildList());
        engine.LoadScene(sw::content::kGameplayScene);
        Step(engine);
        engine.input.BeginFrame(1080, 1920);
        engine.input.PointerDown({540.f, 300.f});
        engine.Frame(kFrame);
        for (int i = 0; i < kWarmFrames; ++i) {
            Step(engine);
        }
        const long long before = allocationCount.load();
        state.ResumeTiming();
        for (int i = 0; i < kMeasuredFrames; ++i) {
            Step(engine);
        }
        state.PauseTiming();
        allocations += allocationCount.load() - before;
        frames += kMeasuredFrames;
        state.ResumeTiming();
    }
    state.counters["allocations_per_frame"] =
        static_cast<double>(allocations) / static_cast<double>(frames);
    state.counters["frame_us"] = benchmark::Counter(
        static_cast<double>(frames), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_SteadyRunFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
