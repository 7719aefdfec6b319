#pragma once

#include <glm/vec2.hpp>

#include "platform/engine.hpp"

// Stepping an engine the way the headless backend does: one fixed frame time, a phone's screen.
namespace sw::support {

constexpr int kFramesPerSecond = 60;
constexpr double kFrame = 1.0 / kFramesPerSecond;
// The same as the components read it (deltaTime is a float).
constexpr float kStep = 1.f / kFramesPerSecond;
constexpr int kScreenWidth = 1080;
constexpr int kScreenHeight = 1920;
// A press this low starts the run; one this high (above 70 % of the screen) only steers.
constexpr float kStartPressY = 300.f;
constexpr float kSteerPressY = 1700.f;

// `frames` frames with no pointer events.
inline void Step(Engine& engine, int frames = 1) {
    for (int i = 0; i < frames; ++i) {
        engine.input.BeginFrame(kScreenWidth, kScreenHeight);
        engine.Frame(kFrame);
    }
}

// As many frames as make up that many seconds, to the nearest frame.
inline void StepSeconds(Engine& engine, double seconds) {
    Step(engine, static_cast<int>(seconds * kFramesPerSecond + 0.5));
}

// A pointer-down frame at that pixel, and the release the frame after.
inline void Tap(Engine& engine, glm::vec2 at) {
    engine.input.BeginFrame(kScreenWidth, kScreenHeight);
    engine.input.PointerDown(at);
    engine.Frame(kFrame);
    engine.input.BeginFrame(kScreenWidth, kScreenHeight);
    engine.input.PointerUp(at);
    engine.Frame(kFrame);
}

// A tap low on the screen: the run starts on the press.
inline void StartRun(Engine& engine) {
    Tap(engine, {kScreenWidth / 2.f, kStartPressY});
}

}  // namespace sw::support
