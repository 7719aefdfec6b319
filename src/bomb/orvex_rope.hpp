#pragma once

#include <vector>

#include <glm/vec3.hpp>

#include "bomb/rope_component.hpp"
#include "platform/component.hpp"

namespace sw {

class Bomb;

// The bomb's fuse: shows the countdown as a chain of segments, burnt beyond the spark. Time
// collected brings segments back and flashes the near end green; a torch moves the spark.
class OrvexRope final : public ComponentOf<OrvexRope> {
public:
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
};

}  // namespace sw
