#pragma once

#include <vector>

#include "platform/animator.hpp"
#include "platform/component.hpp"
#include "platform/skinned_mesh_renderer.hpp"

namespace sw {

class Blinker;
class Bomb;
class DangerUI;
class ParticleSystem;
class PlayerMovement;

// Shows on the runner's body how much time the bomb has left: a run state from the remaining
// time drives the animator, the countdown's blinker, the screen's danger overlay and sweat.
// It also plays the start, defuse, brace and level-end animations, splashes through puddles,
// hides the body in an explosion on a loss and keeps the model on its parent's centre line.
class ModelDriver final : public ComponentOf<ModelDriver> {
public:
    enum class RunState { Idle = 0, Normal = 1, Anxious = 2, Crazy = 3 };

    Ref<Animator> animator;
    Ref<PlayerMovement> playerMovement;
    Ref<Bomb> bomb;
    Ref<SkinnedMeshRenderer> skinnedMeshRenderer;
    Ref<DangerUI> dangerUI;
    Ref<Blinker> blinker;
    Ref<GameObject> explosionParticles;
    Ref<GameObject> waterSplashParticles;
    Ref<GameObject> emoji;
    Ref<GameObject> happyEmoji;
    RunState runState = RunState::Normal;
    int crazyThreshold = 5;
    int anxiousThreshold = 10;
    float currentLayerWeight = 0.f;
    float targetLayerWeight = 0.f;
    float layerChangeSpeed = 2.f;
    std::vector<Ref<GameObject>> sweatParticles;
    bool oneMistakeLeft = false;
    double lastSplashTime = 0.0;
    float splashInterval = 0.25f;
    bool shouldRemainInLocalCenter = true;

    double timeSinceLastSplash() const;

    void Awake() override;
    void Start() override;
    void Update() override;

    void ToggleSlowSpeed(bool isSlow);
    void OnStartedMovement();
    void OnBombDefused();
    void BraceForExplosion();
    void OnLevelEnd();
    void OnGameLost();
    void ResetLayerWeight() { targetLayerWeight = 0.f; }
    void ToggleCrazyArms(bool isCrazy) { targetLayerWeight = isCrazy ? 1.f : 0.f; }
    void ToggleAnxiousRun(bool isAnxious);
    void ToggleSweat(bool isActive);
    void SetRunState(RunState newRunState);

    std::span<const Method> Methods() const override;

private:
    void UpdateRunState();
    void Splash();

    // Gathers the emoji's particle systems on every change of run state; sized at the start.
    std::vector<ParticleSystem*> emojiSystems;
};

const char* RunStateName(ModelDriver::RunState state);

}  // namespace sw
