#pragma once

#include <vector>

#include "bomb/callout_lanes.hpp"
#include "platform/component.hpp"
#include "platform/text_mesh.hpp"

namespace sw {

class OrvexRope;
class PlayerMovement;
class TextFeedback;

// The bomb the runner carries: its countdown, its state, the time pickups add, and the
// explosion, which is the only way a level is lost.
class Bomb final : public ComponentOf<Bomb> {
public:
    enum class State { Idle = 0, Countdown = 1, WillExplode = 2, Exploded = 3, Defused = 4 };

    State state = State::Idle;
    float remainingTime = 25.f;
    Ref<TextMesh> timeTextMesh;
    Ref<GameObject> textFeedback;
    Ref<GameObject> explosionParticles;
    Ref<GameObject> wireTemplate;
    Ref<PlayerMovement> playerMovement;
    std::vector<Ref<GameObject>> confetti;
    Ref<Transform> wireTransform1;
    bool isDropped = false;
    Ref<OrvexRope> orvexRope;

    bool isDefused() const { return state == State::Defused; }
    int remainingIntTime() const;
    int noOfWires() const;
    int noOfDifferentWires() const;

    void Start() override;
    void Update() override;

    void AddTime(float additionalTime);
    // The floating callout of a change of the countdown: a pickup's time, or what a torch
    // burnt off the fuse. Returns the callout's text, or null when none could be shown.
    TextFeedback* GiveFeedback(float additionalTime);
    void SetState(State newState);
    void Explode();

    std::span<const Method> Methods() const override;

private:
    void GenerateWires();
    void UpdateTime();
    void UpdateDisplay(float seconds);
    void Drop();
    void ActivateConfetti();
    void OnGameStarted() { SetState(State::Countdown); }
    void OnLevelEndEntered();
    void OnBombDefused() { SetState(State::Defused); }
    void OnGameLost();
    CalloutLanes::Area DisplayArea() const;

    CalloutLanes callouts;
};

const char* BombStateName(Bomb::State state);

}  // namespace sw
