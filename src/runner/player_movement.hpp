#pragma once

#include <cstdint>
#include <vector>

#include <glm/vec3.hpp>

#include "platform/animator.hpp"
#include "platform/component.hpp"
#include "platform/event.hpp"
#include "platform/physics.hpp"

namespace sw {

// Runs the runner forward along +z and steers it sideways while the pointer is held and
// dragged; reacts to the level events by starting, stopping, gliding onto the centre line at
// the level end and walking on after a win.
class ModelDriver;

class PlayerMovement final : public ComponentOf<PlayerMovement> {
public:
    Ref<ModelDriver> modelDriver;
    Ref<Rigidbody> rb;
    float dragspeed = 1.f;
    float dragIncrementSpeed = 10.f;
    float movementSpeed = 10.f;
    float targetMovementSpeed = 0.f;
    float startMovementSpeed = 0.f;
    float touchPosX = 0.f;
    glm::vec3 direction{0.f};
    bool isHolding = false;
    bool lockDragging = false;
    bool isStopped = true;
    bool isInPuddle = false;
    float currentPlatformLimit = 3.f;
    Event StartedMovingEvent;
    std::vector<Ref<Animator>> animators;
    glm::vec3 targetPosition{0.f};
    bool bombDefusedWhileRunning = false;

    void Start() override;
    void Update() override;
    void FixedUpdate() override;

    void StartMoving();
    void SlowDown();
    void SpeedUp();
    void TogglePuddle(bool inPuddle);
    void LockDragging(bool targetBool);
    void LockMovement() { isStopped = true; }

    std::span<const Method> Methods() const override;

private:
    void TakeFrameDrag();
    float UseDrag(float dt);
    void OnBombDefused();
    void OnBombWillExplode();
    void OnEnteredLevelEnd();
    void OnGameWon();
    void OnGameLost();

    // Pointer motion of this frame and earlier ones that no physics step has used yet, and the
    // game time it was made over; the frame it was last taken in, and that frame's game time.
    float pendingDrag = 0.f;
    double pendingSpan = 0.0;
    int64_t dragFrame = -1;
    double dragTime = 0.0;
};

}  // namespace sw
