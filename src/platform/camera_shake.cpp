#include "platform/camera_shake.hpp"

#include <algorithm>
#include <cmath>

#include "platform/det_math.hpp"
#include "platform/engine.hpp"

namespace sw {

void CameraShake::AddShake(float amount) {
    trauma = std::clamp(trauma + amount, 0.f, 1.f);
}

void CameraShake::Update() {
    const float dt = engine().time.deltaTime;
    trauma = std::max(0.f, trauma - decayPerSecond * dt);
    phase += dt * frequency;
    // Squared, so small amounts barely move and big ones feel violent; a few incommensurate
    // sines stand in for noise and stay deterministic.
    const float strength = trauma * trauma;
    const auto wave = [&](float a, float b) { return DetSin(phase * a + b); };
    positionOffset = strength * maxOffset * glm::vec3(wave(1.0f, 0.f), wave(1.31f, 1.7f), 0.f);
    angleOffset =
        strength * maxAngle * glm::vec3(wave(0.87f, 2.3f), wave(1.13f, 0.4f), wave(1.57f, 4.1f));
}

}  // namespace sw
