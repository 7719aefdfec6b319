#pragma once

#include <glm/vec3.hpp>

#include "platform/component.hpp"

namespace sw {

// A confetti burst anywhere in the world, on request.
class ConfettiManager final : public ComponentOf<ConfettiManager> {
public:
    // The one the scene registered; asking before there is one is a wiring fault.
    static ConfettiManager& Instance(Engine& engine);

    Ref<GameObject> confetti;

    void Awake() override;

    // A clone of the confetti template at pos, facing along direction.
    void ActivateConfetti(const glm::vec3& pos, const glm::vec3& direction);
};

}  // namespace sw
