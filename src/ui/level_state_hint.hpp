#pragma once

#include "flow/level_manager.hpp"
#include "platform/component.hpp"
#include "platform/text_mesh.hpp"

namespace sw {

// A prompt that tells the player what the game waits for: shown, gently pulsing, while the
// level is in one state ("Tap to start" at every level's intro, "Tap the wires!" at the level
// end) and hidden in every other.
class LevelStateHint final : public ComponentOf<LevelStateHint> {
public:
    LevelManager::LevelState state = LevelManager::LevelState::Intro;
    float pulseSpeed = 4.f;  // radians per second

    void Start() override;
    void Update() override;

private:
    Ref<TextMesh> text;
};

}  // namespace sw
