/*
 * Keeps the flame on whichever segment the rope names as its spark, easing it into place, and
 * switches it off on defusal or loss. It stays where it is while there is no rope or spark
 * segment.
 */
#include "bomb/rope_fire.hpp"

#include <algorithm>

#include "flow/level_manager.hpp"
#include "platform/engine.hpp"

namespace sw {

namespace {

constexpr glm::vec3 kOnSpark{0.f, 0.f, -0.1f};
// Share of the way left to the spark covered per second of frame time; 1 caps it.
constexpr float kFollowRate = 50.f;

}  // namespace

void RopeFire::Awake() {
    rope = gameObject().GetComponentInParent<OrvexRope>();
}

void RopeFire::Start() {
    LevelManager& level = LevelManager::Instance(engine());
    level.BombDefusedEvent.Subscribe(*this, [this] { DeactivateFire(); });
    level.GameLostEvent().Subscribe(*this, [this] { DeactivateFire(); });
}

void RopeFire::LateUpdate() {
    if (!rope || !rope->sparkTargetComponent) {
        return;
    }
    Transform& spark = rope->sparkTargetComponent->transform();
    Transform& flame = transform();
    // Reparenting keeps the world position, so the flame glides to the new segment instead of
    // jumping.
    if (flame.parent() != &spark) {
        flame.SetParent(&spark, true);
    }
    // A 0.01 s frame covers half the remaining way; from 0.02 s up the cap prevents overshooting.
    const float share = std::min(1.f, kFollowRate * engine().time.deltaTime);
    flame.localPosition += (kOnSpark - flame.localPosition) * share;
}

void RopeFire::DeactivateFire() {
    gameObject().SetActive(false);
}

}  // namespace sw
