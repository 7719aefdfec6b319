#pragma once

#include "platform/component.hpp"

namespace sw {

class RequiremetCell;

// How a requirement cell answers the run, on the game clock: when its colour is done it pops
// its tick, bounces and shrinks away by the time the cell hides; when a gate of its colour is
// passed with nothing left to cut, the cell comes up red with a cross and shakes.
class CellFeedback final : public ComponentOf<CellFeedback> {
public:
    static constexpr float kPopScale = 1.3f;
    static constexpr float kPopSeconds = 0.12f;
    static constexpr float kSettleSeconds = 0.3f;
    static constexpr float kShrinkAt = 0.7f;
    static constexpr float kShrinkSeconds = 0.25f;
    static constexpr float kMistakeSeconds = 0.6f;
    // Reference pixels either way at the start of a shake, and swings a second.
    static constexpr float kShakeReach = 16.f;
    static constexpr float kShakeRate = 9.f;
    // After the shake the cell shrinks away as a finished one does.
    static constexpr float kMistakeShrinkSeconds = 0.2f;

    void Awake() override;
    void Update() override;

    // The cell's number has reached 0; later calls change nothing.
    void Finish();
    // A pass through the cell's colour with no wire of it left: shown even on a cell that had
    // hidden, which hides again afterwards.
    void ShowMistake();

    // How much of the mistake's shake is left, 1 at its start down to 0; 0 when none shakes.
    float MistakeLeft(double now) const;
    // The red mistake look, from the shake until the cell has shrunk away.
    bool ShowsMistake(double now) const;

    std::span<const Method> Methods() const override;

private:
    void EndMistake();

    Ref<RequiremetCell> cell;
    bool finished = false;
    bool shaking = false;
    double mistakeAt = -1e9;
    float restX = 0.f;
};

}  // namespace sw
