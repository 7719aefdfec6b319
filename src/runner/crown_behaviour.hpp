#pragma once

#include <glm/vec3.hpp>

#include "platform/component.hpp"

namespace sw {

// Pins its object to a fixed point of the world every frame, whatever it hangs from.
class CrownBehaviour final : public ComponentOf<CrownBehaviour> {
public:
    glm::vec3 targetPos{0.f};

    void LateUpdate() override;
};

}  // namespace sw
