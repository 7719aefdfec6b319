/*
 * Writes the position in LateUpdate, so it overrides moves made in Update.
 */
#include "runner/crown_behaviour.hpp"

#include "platform/game_object.hpp"

namespace sw {

void CrownBehaviour::LateUpdate() {
    transform().SetPosition(targetPos);
}

}  // namespace sw
