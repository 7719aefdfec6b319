#pragma once

#include "platform/component.hpp"
#include "platform/physics.hpp"

namespace sw {

class Bomb;

// A simpler fuse for a rope of linked segments: it slides the rope's attachment point one
// step to the left per whole second the bomb loses and back per second gained, never right of
// where it started, at most one step a frame.
class RopeDriver final : public ComponentOf<RopeDriver> {
public:
    static constexpr float kStep = 0.1f;

    Ref<Bomb> bomb;
    Ref<LinkedSegments> rope;
    int startParticleCount = 0;
    int currentParticleCount = 0;
    int targetParticleCount = 0;
    Ref<Transform> ropeAttachmentPoint;
    float startX = 0.f;

    void Awake() override;
    void Update() override;
};

}  // namespace sw
