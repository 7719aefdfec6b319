#pragma once

#include "platform/component.hpp"

namespace sw {

// The end of the track. Entering it moves the level to its end state and wins at once when
// the bomb was defused on the way; otherwise the player cuts the last wires there. Its sign
// reads "Finish" once the bomb is defused on the track and bounces away when the runner comes.
class LevelEndController final : public ComponentOf<LevelEndController> {
public:
    bool bombDefused = false;
    Ref<Transform> levelEndText;  // the sign: it or its object carries the text
    bool hasEntered = false;

    void Start() override;
    void OnTriggerEnter(Collider& other) override;

private:
    void OnBombDefused();
};

}  // namespace sw
