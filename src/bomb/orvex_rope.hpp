#pragma once

#include <vector>

#include <glm/vec3.hpp>

#include "bomb/rope_component.hpp"
#include "platform/component.hpp"

namespace sw {

class Bomb;
class TextFeedback;

// The bomb's fuse: shows the countdown as a chain of segments, burnt beyond the spark. Time
// collected brings segments back and flashes the near end green; a torch moves the spark.
class OrvexRope final : public ComponentOf<OrvexRope> {
public:
    // Touches of the flame less than this apart are one burn, with one callout of what it took:
    // a runner passing a torch brushes several segments, one after another, in a few frames.
    static constexpr double kOneBurnSeconds = 0.4;

    float secondsPerComponent = 1.f;
    Ref<Bomb> bomb;
    glm::vec3 sparkTargetPos{0.f};
    Ref<RopeComponent> sparkTargetComponent;
    // Index 0 burns last: it sits at the bomb.
    std::vector<Ref<RopeComponent>> components;
    float windowStartTime = 0.f;
    float collectionWindow = 1.5f;

    void Start() override;
    void Update() override;

    void Collect(float timeValue);
    void ApplyCurrentWindow();
    void UpdateComponents();
    void SetTargetIndex(int index);

private:
    void UpdateSpark();
    float Now() const;

    int componentTargetIndex = 0;
    int currentWindowExtraRopeCount = 0;
    // The burn under way: the countdown before its first touch, its last touch and its callout.
    float burnFrom = 0.f;
    double lastTouchAt = -1e9;
    Ref<TextFeedback> burnCallout;
};

}  // namespace sw
