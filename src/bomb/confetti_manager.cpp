#include "bomb/confetti_manager.hpp"

#include <cmath>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/engine.hpp"
#include "platform/singleton.hpp"

namespace sw {

namespace {

// The rotation that turns +z onto direction, +y staying as near up as it can. A zero direction
// gives no turn; straight up or down takes +z as the up reference instead.
glm::quat LookAlong(const glm::vec3& direction) {
    const float length = glm::length(direction);
    if (length < 1e-6f) {
        return glm::quat(1.f, 0.f, 0.f, 0.f);
    }
    const glm::vec3 forward = direction / length;
    const glm::vec3 up =
        std::abs(forward.y) > 0.9999f ? glm::vec3(0.f, 0.f, 1.f) : glm::vec3(0.f, 1.f, 0.f);
    return glm::quatLookAtLH(forward, up);
}

}  // namespace

ConfettiManager& ConfettiManager::Instance(Engine& engine) {
    return RegisteredInstance<ConfettiManager>(engine, "ConfettiManager");
}

void ConfettiManager::Awake() {
    RegisterInstance(*this);
}

void ConfettiManager::ActivateConfetti(const glm::vec3& pos, const glm::vec3& direction) {
    if (!confetti) {
        engine().log.Log("ConfettiManager: no confetti template to burst");
        return;
    }
    engine().Instantiate(*confetti, pos, LookAlong(direction));
}

}  // namespace sw
