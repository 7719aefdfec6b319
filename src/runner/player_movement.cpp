#include "runner/player_movement.hpp"

#include "flow/level_manager.hpp"
#include "platform/engine.hpp"
#include "platform/math_util.hpp"
#include "runner/model_driver.hpp"

namespace sw {

namespace {

using LevelState = LevelManager::LevelState;

// How close to the start speed a puddle lets the runner go.
constexpr float kPuddleSpeedShare = 0.35f;
// The most the runner may get ahead of where it stood at the start of a physics step.
constexpr float kMaxLeadPerStep = 0.5f;

}  // namespace

void PlayerMovement::Start() {
    modelDriver = gameObject().GetComponentInChildren<ModelDriver>();
    rb = GetComponent<Rigidbody>();
    std::vector<Animator*> found;
    gameObject().GetComponentsInChildren(found, true);
    for (Animator* animator : found) {
        animators.emplace_back(animator);
    }
    targetMovementSpeed = startMovementSpeed = movementSpeed;
    dragTime = engine().time.time;

    LevelManager& level = LevelManager::Instance(engine());
    level.GameStartedEvent.Subscribe(*this, [this] { StartMoving(); });
    level.GameLostEvent().Subscribe(*this, [this] { OnGameLost(); });
    level.GameWonEvent().Subscribe(*this, [this] { OnGameWon(); });
    level.LevelEndEnteredEvent().Subscribe(*this, [this] { OnEnteredLevelEnd(); });
    level.BombWillExplodeEvent.Subscribe(*this, [this] { OnBombWillExplode(); });
    level.BombDefusedEvent.Subscribe(*this, [this] { OnBombDefused(); });
}

void PlayerMovement::Update() {
    // Before the hold changes: the steps of this frame, had there been any, saw the old one.
    TakeFrameDrag();
    const Input& input = engine().input;
    if (input.GetMouseButtonDown() && !lockDragging) {
        isHolding = true;
    } else if (input.GetMouseButtonUp()) {
        isHolding = false;
    }
}

void PlayerMovement::FixedUpdate() {
    const float dt = engine().time.deltaTime;
    const LevelState state = LevelManager::Instance(engine()).state;
    if (state == LevelState::Playing) {
        movementSpeed = Lerp(movementSpeed, targetMovementSpeed, dt * 15.f);
    }
    if (state == LevelState::LevelEnd) {
        return;
    }
    const float z0 = transform().position().z;
    targetPosition = transform().position();
    TakeFrameDrag();
    if ((isHolding || pendingDrag != 0.f) && !lockDragging) {
        const float d = UseDrag(dt);
        const float goal =
            std::clamp(touchPosX + d * dragspeed, -currentPlatformLimit, currentPlatformLimit);
        touchPosX = MoveTowards(touchPosX, goal, dragIncrementSpeed * dt);
        targetPosition.x = touchPosX;
    }
    if (isStopped) {
        return;
    }
    targetPosition.z =
        MoveTowards(transform().position().z, z0 + kMaxLeadPerStep, movementSpeed * dt);
    rb->MovePosition(targetPosition);
}

// Pointer motion comes once per frame and physics steps come at their own rate: none in some
// frames, several in others. Each frame's "Mouse X" is therefore taken once, with the game time
// it covers, and the steps spend it in proportion to their length, so a drag steers as far
// whatever the frame rate. At one step per frame this is the frame's motion in its step.
void PlayerMovement::TakeFrameDrag() {
    const Time& time = engine().time;
    if (time.frameCount == dragFrame) {
        return;
    }
    dragFrame = time.frameCount;
    pendingSpan = (pendingDrag != 0.f ? pendingSpan : 0.0) + (time.time - dragTime);
    dragTime = time.time;
    if (isHolding && !lockDragging) {
        pendingDrag += engine().input.GetAxis("Mouse X");
    }
}

float PlayerMovement::UseDrag(float dt) {
    // The last step of the span (allowing for the rounding of float frame times) takes all.
    const double share = pendingSpan > dt * 1.0001 ? dt / pendingSpan : 1.0;
    const float used = static_cast<float>(pendingDrag * share);
    pendingDrag -= used;
    pendingSpan = std::max(0.0, pendingSpan - dt);
    if (share == 1.0) {
        pendingDrag = 0.f;
    }
    return used;
}

void PlayerMovement::StartMoving() {
    isStopped = false;
    StartedMovingEvent.Raise();
}

void PlayerMovement::SlowDown() {
    targetMovementSpeed = startMovementSpeed * kPuddleSpeedShare;
    if (modelDriver) {
        modelDriver->ToggleSlowSpeed(true);
    }
}

void PlayerMovement::SpeedUp() {
    targetMovementSpeed = startMovementSpeed;
    if (modelDriver) {
        modelDriver->ToggleSlowSpeed(false);
    }
}

void PlayerMovement::TogglePuddle(bool inPuddle) {
    isInPuddle = inPuddle;
    if (inPuddle) {
        SlowDown();
    } else {
        SpeedUp();
    }
}

void PlayerMovement::LockDragging(bool targetBool) {
    pendingDrag = 0.f;
    if (targetBool) {
        lockDragging = true;
    } else {
        touchPosX = 0.f;
        lockDragging = false;
    }
}

void PlayerMovement::OnBombDefused() {
    if (LevelManager::Instance(engine()).state == LevelState::Playing) {
        bombDefusedWhileRunning = true;
    }
}

void PlayerMovement::OnBombWillExplode() {
    isStopped = true;
    engine().tweens.To(*this, movementSpeed, 0.f, 0.2f).SetEase(Ease::InExpo);
}

void PlayerMovement::OnEnteredLevelEnd() {
    isStopped = true;
    Tweens& tweens = engine().tweens;
    tweens.To(*this, movementSpeed, bombDefusedWhileRunning ? 2.f : 0.f, 0.5f)
        .SetEase(Ease::InExpo);
    lockDragging = true;
    const glm::vec3 at = transform().position();
    // The default ease: the glide onto the centre line names none.
    tweens.Move(transform(), {0.f, at.y, at.z + 2.f}, 1.f);
    for (const Ref<Animator>& animator : animators) {
        if (animator) {
            animator->SetFloat("runSpeed", -1.f);
            animator->SetLayerWeight(2, 0.f);
            animator->SetLayerWeight(1, 0.f);
        }
    }
}

void PlayerMovement::OnGameWon() {
    isStopped = false;
    engine().tweens.To(*this, movementSpeed, 2.f, 0.5f).SetEase(Ease::Linear);
    lockDragging = true;
    for (const Ref<Animator>& animator : animators) {
        if (animator) {
            animator->SetFloat("runSpeed", bombDefusedWhileRunning ? 0.f : 1.f);
            animator->SetLayerWeight(2, 0.f);
            animator->SetLayerWeight(1, 0.f);
            animator->speed = 0.5f;
        }
    }
}

void PlayerMovement::OnGameLost() {
    isStopped = true;
    Tweens& tweens = engine().tweens;
    tweens.To(*this, movementSpeed, 0.f, 0.2f).SetEase(Ease::InExpo);
    for (const Ref<Animator>& animator : animators) {
        if (animator) {
            tweens.To(*animator, animator->speed, 0.f, 0.2f).SetEase(Ease::InExpo);
        }
    }
}

std::span<const Component::Method> PlayerMovement::Methods() const {
    static const Method methods[] = {
        SW_METHOD(PlayerMovement, StartMoving),
        SW_METHOD(PlayerMovement, SlowDown),
        SW_METHOD(PlayerMovement, SpeedUp),
        SW_METHOD(PlayerMovement, LockMovement),
    };
    return methods;
}

}  // namespace sw
