#pragma once

#include "platform/component.hpp"

namespace sw {

class GameObject;

// On each of the character's boots: when the level is lost the boot stays behind, upright, in
// a puff of smoke, while the body goes up in the explosion.
class Boot final : public ComponentOf<Boot> {
public:
    bool isRight = false;
    Ref<GameObject> smokeParticles;

    void Awake() override;

private:
    void OnGameLost();
};

}  // namespace sw
