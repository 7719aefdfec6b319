/*
 * Turns the bomb's countdown and the level's events into animation and effects. Awake finds the
 * components and subscribes to the events; Update then eases the layer weight, picks a run state
 * from the remaining time, fixes the model's rotation and position, and splashes. SetRunState
 * applies a state's effects only when the state changes. Gestures and states share
 * targetLayerWeight, so the last writer decides where the weight of animator layer 1 heads.
 */
#include "runner/model_driver.hpp"

#include <algorithm>

#include "bomb/blinker.hpp"
#include "bomb/bomb.hpp"
#include "bomb/danger_ui.hpp"
#include "flow/level_manager.hpp"
#include "platform/engine.hpp"
#include "platform/math_util.hpp"
#include "platform/particle_system.hpp"
#include "runner/player_movement.hpp"

namespace sw {

namespace {

constexpr float kSlowSpeedMultiplier = 0.5f;
constexpr float kIdlePlaybackSpeed = 0.3f;
constexpr float kVictoryGestureSeconds = 1.9f;
constexpr float kCentringSeconds = 0.1f;
constexpr float kSplashHeight = 0.14f;
constexpr float kExplosionHeight = 1.5f;

}  // namespace

const char* RunStateName(ModelDriver::RunState state) {
    switch (state) {
        case ModelDriver::RunState::Idle:
            return "Idle";
        case ModelDriver::RunState::Normal:
            return "Normal";
        case ModelDriver::RunState::Anxious:
            return "Anxious";
        case ModelDriver::RunState::Crazy:
            return "Crazy";
    }
    // Reached only by a value outside the enumerators.
    return "Normal";
}

double ModelDriver::timeSinceLastSplash() const {
    return engine().time.time - lastSplashTime;
}

void ModelDriver::Awake() {
    animator = GetComponent<Animator>();
    bomb = gameObject().GetComponentInChildren<Bomb>();
    blinker = gameObject().GetComponentInChildren<Blinker>();
    playerMovement = gameObject().GetComponentInParent<PlayerMovement>();
    skinnedMeshRenderer = gameObject().GetComponentInChildren<SkinnedMeshRenderer>();

    if (playerMovement) {
        playerMovement->StartedMovingEvent.Subscribe(*this, [this] { OnStartedMovement(); });
    }
    LevelManager& level = LevelManager::Instance(engine());
    level.GameLostEvent().Subscribe(*this, [this] { OnGameLost(); });
    level.BombDefusedEvent.Subscribe(*this, [this] { OnBombDefused(); });
    level.BombWillExplodeEvent.Subscribe(*this, [this] { BraceForExplosion(); });
    level.LevelEndEnteredEvent().Subscribe(*this, [this] { OnLevelEnd(); });
    // Counts as a splash, so the first real one waits out splashInterval as well.
    lastSplashTime = engine().time.time;
}

// The emoji may be handed over after Awake, so the buffer is sized here, inactive systems
// counted too: a change of run state in the middle of a run then never allocates.
void ModelDriver::Start() {
    if (emoji) {
        emoji->GetComponentsInChildren(emojiSystems, true);
        // Clearing a vector keeps its capacity, which is what the later gathering in ToggleSweat
        // relies on.
        emojiSystems.clear();
    }
}

void ModelDriver::Update() {
    const float dt = engine().time.deltaTime;
    // Covers a share of the remaining gap each frame, so the weight eases out near its target. At
    // speed 2 and a 0.02 s frame that share is 0.04. The clamp keeps a frame longer than 0.5 s
    // from overshooting.
    currentLayerWeight =
        Lerp(currentLayerWeight, targetLayerWeight, std::clamp(layerChangeSpeed * dt, 0.f, 1.f));
    animator->SetLayerWeight(1, currentLayerWeight);
    UpdateRunState();

    Transform& self = transform();
    // Facing the world's forward axis, whatever its parent does.
    self.SetRotation(glm::quat(1.f, 0.f, 0.f, 0.f));
    if (shouldRemainInLocalCenter) {
        self.localPosition.x = 0.f;
    }
    Splash();
}

// A frozen or spent countdown (t <= 0) keeps whatever state the runner had.
void ModelDriver::UpdateRunState() {
    // Having no bomb counts as zero time, which also leaves the state alone.
    const float t = bomb ? bomb->remainingTime : 0.f;
    if (t <= 0.f) {
        return;
    }
    // With the default thresholds, 4.9 s is Crazy, 5 s is Anxious and 10 s is Normal. Crazy is
    // tested first, so oneMistakeLeft can raise Normal to Anxious but never lower Crazy. This runs
    // every frame, so while time remains it replaces a state set elsewhere.
    if (t < static_cast<float>(crazyThreshold)) {
        SetRunState(RunState::Crazy);
    } else if (t < static_cast<float>(anxiousThreshold) || oneMistakeLeft) {
        SetRunState(RunState::Anxious);
    } else {
        SetRunState(RunState::Normal);
    }
}

void ModelDriver::Splash() {
    // The cheap checks come first; the interval then limits a runner standing in a puddle to one
    // splash per more than 0.25 s by default.
    if (!playerMovement || !playerMovement->isInPuddle || !waterSplashParticles ||
        LevelManager::Instance(engine()).state != LevelManager::LevelState::Playing ||
        timeSinceLastSplash() <= splashInterval) {
        return;
    }
    engine().Instantiate(*waterSplashParticles,
                         transform().position() + glm::vec3(0.f, kSplashHeight, 0.f),
                         glm::quat(1.f, 0.f, 0.f, 0.f));
    lastSplashTime = engine().time.time;
}

void ModelDriver::ToggleSlowSpeed(bool isSlow) {
    animator->SetFloat("speedMultiplier", isSlow ? kSlowSpeedMultiplier : 1.f);
}

void ModelDriver::OnStartedMovement() {
    animator->SetTrigger("Run");
}

// Runs twice when the bomb was defused during the run: at the defusal and at the level end.
void ModelDriver::OnBombDefused() {
    ToggleSweat(false);
    targetLayerWeight = 1.f;
    animator->SetTrigger("Victory");
    if (happyEmoji) {
        happyEmoji->SetActive(true);
    }
    // Lowers only the target after the gesture; Update then eases the actual weight back down.
    Invoke("ResetLayerWeight", kVictoryGestureSeconds);
}

void ModelDriver::BraceForExplosion() {
    targetLayerWeight = 0.f;
    animator->SetTrigger("Brace");
}

void ModelDriver::OnLevelEnd() {
    if (bomb && bomb->isDefused()) {
        OnBombDefused();
    } else {
        SetRunState(RunState::Idle);
    }
    // Height and depth are taken once, so the tween changes only x. When it ends, the flag makes
    // Update hold x at zero.
    const glm::vec3 at = transform().localPosition;
    engine().tweens.LocalMove(transform(), {0.f, at.y, at.z}, kCentringSeconds).OnComplete([this] {
        shouldRemainInLocalCenter = true;
    });
}

void ModelDriver::OnGameLost() {
    ToggleSweat(false);
    if (skinnedMeshRenderer) {
        skinnedMeshRenderer->gameObject().SetActive(false);
    }
    if (explosionParticles) {
        engine().Instantiate(*explosionParticles,
                             transform().position() + glm::vec3(0.f, kExplosionHeight, 0.f),
                             glm::quat(1.f, 0.f, 0.f, 0.f));
    }
}

void ModelDriver::ToggleAnxiousRun(bool isAnxious) {
    animator->SetBool("isAnxious", isAnxious);
}

// Switching off lets the emoji's running particles finish instead of hiding it.
void ModelDriver::ToggleSweat(bool isActive) {
    for (const Ref<GameObject>& sweat : sweatParticles) {
        if (sweat) {
            // These objects vanish at once when switched off, unlike the emoji below.
            sweat->SetActive(isActive);
        }
    }
    if (!emoji) {
        return;
    }
    if (isActive) {
        // Has to come before the gathering, which passes no flag for inactive objects and could
        // miss the systems of a hidden emoji.
        emoji->SetActive(true);
    }
    emojiSystems.clear();
    emoji->GetComponentsInChildren(emojiSystems);
    for (ParticleSystem* system : emojiSystems) {
        system->loop = isActive;
        if (isActive) {
            system->Play();
        }
    }
}

void ModelDriver::SetRunState(RunState newRunState) {
    // UpdateRunState asks for a state every frame. Without this return, the particles would be
    // played again and a log record written each time.
    if (newRunState == runState) {
        return;
    }
    struct Row {
        bool anxious;
        float layerWeight;
        bool blinking;
        bool red;
        bool dangerBlink;
        bool sweat;
    };
    // By state: Idle, Normal, Anxious, Crazy. Idle leaves the blinker and the overlay alone.
    static constexpr Row kRows[] = {
        {false, 0.f, false, false, false, false},
        {false, 0.f, false, false, false, false},
        {true, 0.f, false, true, false, true},
        {true, 1.f, true, true, true, true},
    };
    // The enumerator's value is the row index, so the rows must keep the order of RunState.
    const Row& row = kRows[static_cast<int>(newRunState)];
    ToggleAnxiousRun(row.anxious);
    targetLayerWeight = row.layerWeight;
    if (newRunState == RunState::Idle) {
        animator->SetTrigger("Idle");
        animator->speed = kIdlePlaybackSpeed;
    } else {
        if (blinker) {
            // Colour and blinking are set apart: Anxious turns the blinker red without blinking,
            // and Crazy does both.
            blinker->isBlinking = row.blinking;
            blinker->SetColor(row.red);
        }
        if (dangerUI) {
            dangerUI->ToggleBlink(row.dangerBlink);
        }
    }
    ToggleSweat(row.sweat);
    runState = newRunState;
    engine().log.Record("runstate", {{"state", RunStateName(newRunState)}});
}

std::span<const Component::Method> ModelDriver::Methods() const {
    // Includes ResetLayerWeight, which OnBombDefused schedules by name.
    static const Method methods[] = {
        SW_METHOD(ModelDriver, ResetLayerWeight), SW_METHOD(ModelDriver, OnStartedMovement),
        SW_METHOD(ModelDriver, OnBombDefused),    SW_METHOD(ModelDriver, BraceForExplosion),
        SW_METHOD(ModelDriver, OnLevelEnd),       SW_METHOD(ModelDriver, OnGameLost),
    };
    return methods;
}

}  // namespace sw
