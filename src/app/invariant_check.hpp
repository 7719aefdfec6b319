#pragma once

#include <string>

#include "bomb/bomb.hpp"
#include "flow/level_manager.hpp"
#include "runner/player_movement.hpp"

namespace sw {

class Engine;

// What must hold after every frame, whatever the player does: a level that was won or lost
// stays so, no wire count goes below 0, the steering stays on the track, and a running
// countdown is never below 0. Checked every frame in debug (sanitized) builds, for the soak.
class InvariantCheck {
public:
    // Empty when all hold; else what broke.
    std::string Check(Engine& engine);

private:
    Ref<LevelManager> level;
    Ref<PlayerMovement> movement;
    Ref<Bomb> bomb;
    bool ended = false;
    LevelManager::LevelState endState = LevelManager::LevelState::Intro;
};

}  // namespace sw
