#include "bomb/rope_driver.hpp"

#include <algorithm>

#include "bomb/bomb.hpp"
#include "platform/game_object.hpp"

namespace sw {

// The bomb has not set its real start time yet: this reads the scene's value.
void RopeDriver::Awake() {
    bomb = gameObject().GetComponentInParent<Bomb>();
    rope = GetComponent<LinkedSegments>();
    startParticleCount = currentParticleCount = targetParticleCount =
        bomb ? bomb->remainingIntTime() : 0;
    if (ropeAttachmentPoint) {
        startX = ropeAttachmentPoint->localPosition.x;
    }
}

void RopeDriver::Update() {
    if (!bomb || !ropeAttachmentPoint) {
        return;
    }
    // Never below 1, even for a bomb that started with less than a second.
    targetParticleCount = std::max(1, std::min(bomb->remainingIntTime(), startParticleCount));
    if (bomb->remainingTime <= 0.f) {
        return;
    }
    Transform& point = *ropeAttachmentPoint;
    if (currentParticleCount < targetParticleCount) {
        if (point.localPosition.x < startX) {
            point.Translate(point.right() * kStep);
        }
        ++currentParticleCount;
    } else if (currentParticleCount > targetParticleCount) {
        point.Translate(-point.right() * kStep);
        --currentParticleCount;
    }
}

}  // namespace sw
