/*
 * Adds a quarter turn to the flag's current angles; Checkpoint's state prevents its repeat calls.
 */
#include "track/flag.hpp"

#include "platform/engine.hpp"

namespace sw {

void Flag::Open(bool /*withPerfectWord*/) {
    const glm::vec3 tipped = transform().localEulerAngles() + glm::vec3(0.f, 0.f, 90.f);
    engine().tweens.LocalRotate(transform(), tipped, 0.2f, RotateMode::Fast);
}

}  // namespace sw
