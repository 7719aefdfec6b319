// The engine pieces whose cost grows with the scene: tweens, event subscribers and the
// trigger pass, at sizes beyond what a level needs, to show how each scales.
#include <vector>

#include <benchmark/benchmark.h>

#include "platform/engine.hpp"
#include "platform/event.hpp"

namespace sw {
namespace {

constexpr float kStep = 1.f / 60.f;

void BM_EngineTweens(benchmark::State& state) {
    MemoryPrefsStorage storage;
    Engine engine(1, storage);
    GameObject& owner = engine.CreateGameObject("owner");
    std::vector<float> values(static_cast<size_t>(state.range(0)), 0.f);
    for (float& value : values) {
        engine.tweens.To(owner, value, 1.f, 2.f).SetLoops(-1, LoopType::Yoyo);
    }
    for (auto _ : state) {
        engine.tweens.Update(kStep);
    }
    benchmark::DoNotOptimize(values.data());
}
BENCHMARK(BM_EngineTweens)->Arg(1000)->Unit(benchmark::kMicrosecond);

void BM_EngineEventRaise(benchmark::State& state) {
    MemoryPrefsStorage storage;
    Engine engine(1, storage);
    GameObject& owner = engine.CreateGameObject("owner");
    Event event;
    int calls = 0;
    for (int i = 0; i < state.range(0); ++i) {
        event.Subscribe(owner, [&calls] { ++calls; });
    }
    for (auto _ : state) {
        event.Raise();
    }
    benchmark::DoNotOptimize(calls);
}
BENCHMARK(BM_EngineEventRaise)->Arg(100);

// A track of trigger boxes, two abreast, and a kinematic runner with a capsule moving through
// them one step at a time, wrapping round at the end.
void BM_EngineTriggerPass(benchmark::State& state) {
    MemoryPrefsStorage storage;
    Engine engine(1, storage);
    const int count = static_cast<int>(state.range(0));
    for (int i = 0; i < count; ++i) {
        GameObject& item = engine.CreateGameObject("item");
        item.transform().localPosition = {i % 2 == 0 ? -1.5f : 1.5f, 0.5f, 0.5f * i};
        BoxCollider& box = item.AddComponent<BoxCollider>();
        box.isTrigger = true;
    }
    GameObject& runner = engine.CreateGameObject("runner");
    Rigidbody& body = runner.AddComponent<Rigidbody>();
    body.isKinematic = true;
    runner.AddComponent<CapsuleCollider>();
    const float length = 0.5f * static_cast<float>(count);
    float z = 0.f;
    for (auto _ : state) {
        z = z + 0.1f > length ? 0.f : z + 0.1f;
        body.MovePosition({-1.5f, 1.f, z});
        engine.physics.Step(kStep);
    }
    state.counters["colliders"] = count + 1;
}
BENCHMARK(BM_EngineTriggerPass)->Arg(50)->Arg(200)->Arg(1000)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace sw
