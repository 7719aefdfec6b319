#include "runner/crown_behaviour.hpp"

#include "platform/transform.hpp"

namespace sw {

void CrownBehaviour::LateUpdate() {
    transform().SetPosition(targetPos);
}

}  // namespace sw
