#pragma once

#include <glm/vec3.hpp>

#include "platform/component.hpp"

namespace sw {

// A clip played on demand: over `length` seconds of game time its object moves out by
// `moveBy` and grows by `scaleBy` (a share of its rest scale) and comes back, peaking halfway.
// Stopping puts the object back at rest.
class Animation final : public ComponentOf<Animation> {
public:
    float length = 0.3f;
    glm::vec3 moveBy{0.f};
    float scaleBy = 0.f;

    void Play();
    void Stop();
    bool isPlaying() const { return playing; }
    // Seconds since the last Play.
    float time() const { return elapsed; }

    void Awake() override;
    void Update() override;

private:
    void Pose(float fraction);

    glm::vec3 restPosition{0.f};
    glm::vec3 restScale{1.f};
    float elapsed = 0.f;
    bool playing = false;
};

}  // namespace sw
