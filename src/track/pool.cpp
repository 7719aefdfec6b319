/*
 * Slows the runner when it enters the trigger and restores its speed when it leaves, keeping
 * isInPuddle in step.
 */
#include "track/pool.hpp"

#include "platform/game_object.hpp"
#include "platform/physics.hpp"
#include "runner/player_movement.hpp"

namespace sw {

namespace {

// Null for a collider without the "Player" tag or without a PlayerMovement on that object; both
// triggers then do nothing.
PlayerMovement* RunnerOf(const Collider& other) {
    const GameObject& object = other.gameObject();
    return object.CompareTag("Player") ? object.GetComponent<PlayerMovement>() : nullptr;
}

}  // namespace

void Pool::OnTriggerEnter(Collider& other) {
    if (PlayerMovement* movement = RunnerOf(other)) {
        movement->isInPuddle = true;
        movement->SlowDown();
    }
}

void Pool::OnTriggerExit(Collider& other) {
    if (PlayerMovement* movement = RunnerOf(other)) {
        movement->isInPuddle = false;
        movement->SpeedUp();
    }
}

}  // namespace sw
