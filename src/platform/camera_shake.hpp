#pragma once

#include <glm/vec3.hpp>

#include "platform/component.hpp"

namespace sw {

// Shakes the camera it sits on. Amounts add up to at most 1 and die down by themselves; the
// shake is an offset the renderer adds to the camera pose, so whatever moves the camera never
// sees it.
class CameraShake final : public ComponentOf<CameraShake> {
public:
    float maxOffset = 0.35f;      // units at amount 1
    float maxAngle = 2.5f;        // degrees at amount 1
    float decayPerSecond = 1.5f;  // amount lost per second
    float frequency = 22.f;       // wobbles per second

    void AddShake(float amount);
    float amount() const { return trauma; }

    void Update() override;

    // Read by the renderer.
    glm::vec3 positionOffset{0.f};
    glm::vec3 angleOffset{0.f};

private:
    float trauma = 0.f;
    float phase = 0.f;
};

}  // namespace sw
