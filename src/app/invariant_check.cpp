/*
 * Compares the live scene with a few rules and returns a message for the first one broken, or an
 * empty string. The level's outcome is remembered from frame to frame, so that a later change of
 * it shows.
 */
#include "app/invariant_check.hpp"

#include "platform/engine.hpp"
#include "platform/singleton.hpp"

namespace sw {

std::string InvariantCheck::Check(Engine& engine) {
    using LevelState = LevelManager::LevelState;
    LevelManager* current = FindInstance<LevelManager>(engine);
    if (current == nullptr) {
        return {};
    }
    // Looked up once per level, not every frame.
    if (current != level.Get()) {
        // All cached state changes together: a result kept from the previous level would be held
        // against the new one.
        level = current;
        movement = engine.FindObjectOfType<PlayerMovement>();
        bomb = engine.FindObjectOfType<Bomb>();
        ended = false;
    }
    // Tested before the outcome is recorded below, so a level is first compared on the call after
    // it ended.
    if (ended && current->state != endState) {
        return "the level left " + std::string(LevelStateName(endState)) + " for " +
               LevelStateName(current->state);
    }
    if (!ended && (current->state == LevelState::Won || current->state == LevelState::Lost)) {
        ended = true;
        endState = current->state;
    }
    for (const ColorRequirement& requirement : current->requirements) {
        if (requirement.requiredAmount < 0) {
            return "a wire count went below 0: " + std::to_string(requirement.requiredAmount);
        }
    }
    if (movement) {
        const float limit = movement->currentPlatformLimit + 1e-4f;
        // Written as a negated range so that NaN, which fails every comparison, is reported too.
        // With a limit of 2.8, 2.80005 passes and 2.8002 does not.
        if (!(movement->touchPosX >= -limit && movement->touchPosX <= limit)) {
            return "the steering left the track: " + std::to_string(movement->touchPosX);
        }
    }
    if (bomb && bomb->state == Bomb::State::Countdown && !(bomb->remainingTime >= 0.f)) {
        return "the countdown runs below 0: " + std::to_string(bomb->remainingTime);
    }
    return {};
}

}  // namespace sw
