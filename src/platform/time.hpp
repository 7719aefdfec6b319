#pragma once

#include <cstdint>

namespace sw {

// The game clock. Scaled values stop while timeScale is 0 (the app hidden); the clock is a
// double because a float clock loses milliseconds after a day of play.
struct Time {
    double time = 0.0;          // game clock, scaled: every frame time so far, this one included
    double unscaledTime = 0.0;  // real time since the engine started
    float deltaTime = 0.f;      // scaled frame time; inside a fixed step, the fixed step
    float unscaledDeltaTime = 0.f;
    float fixedDeltaTime = 1.f / 60.f;
    float timeScale = 1.f;
    // After a stall (a breakpoint, a hidden tab) one frame never advances the game by more
    // than this, so the physics does not jump through walls and timers do not all fire at once.
    float maximumDeltaTime = 1.f / 3.f;
    int64_t frameCount = 0;
    bool inFixedStep = false;
};

}  // namespace sw
