#pragma once

#include "platform/animation.hpp"
#include "platform/camera.hpp"
#include "platform/component.hpp"

namespace sw {

// A hand that follows the pointer: it grows in on a press, drops a tap indicator and plays its
// tap animation, and shrinks away 1 s after the release unless the finger comes back first.
class CursorController final : public ComponentOf<CursorController> {
public:
    Ref<Camera> camera;
    Ref<Transform> tapIndicatorLocation;
    Ref<GameObject> tapIndicatorTemplate;
    Ref<Animation> handAnimation;
    Ref<GameObject> hand;

    void Start() override;
    void Update() override;

    void ShowCursor();
    void HideCursor();
    void CreateTapIndicator();

    std::span<const Method> Methods() const override;

private:
    void ScaleHand(float to);
};

}  // namespace sw
