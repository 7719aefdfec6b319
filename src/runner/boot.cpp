#include "runner/boot.hpp"

#include <glm/gtc/quaternion.hpp>
#include <glm/gtx/quaternion.hpp>

#include "flow/level_manager.hpp"
#include "platform/engine.hpp"

namespace sw {

namespace {

// Where the smoke rises, from the boot's former parent, in world axes. The two are not mirror
// images of each other.
constexpr glm::vec3 kRightSmokeOffset{0.3f, -1.f, 0.4f};
constexpr glm::vec3 kLeftSmokeOffset{-0.1f, -1.f, 0.f};

}  // namespace

void Boot::Awake() {
    LevelManager::Instance(engine()).GameLostEvent().Subscribe(*this, [this] { OnGameLost(); });
}

void Boot::OnGameLost() {
    Transform& t = transform();
    const glm::vec3 p = t.parent()->position();
    t.SetParent(nullptr, true);
    t.GetChild(0)->SetRotation(
        glm::quatLookAtLH(glm::vec3(0.f, 0.f, 1.f), glm::vec3(0.f, 1.f, 0.f)));
    const glm::vec3 at = p + (isRight ? kRightSmokeOffset : kLeftSmokeOffset);
    GameObject& smoke = engine().Instantiate(*smokeParticles, at, glm::quat(1.f, 0.f, 0.f, 0.f));
    // Its forward is the world's up, so the puff rises.
    smoke.transform().SetRotation(
        glm::rotation(glm::vec3(0.f, 0.f, 1.f), glm::vec3(0.f, 1.f, 0.f)));
}

}  // namespace sw
