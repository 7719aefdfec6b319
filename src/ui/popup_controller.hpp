#pragma once

#include "platform/component.hpp"
#include "platform/routine.hpp"

namespace sw {

// A pop-up box: hidden when created, it pops in whenever its object is enabled and goes away
// at once after the wait that Hide asks for.
class PopupController final : public ComponentOf<PopupController> {
public:
    void Awake() override;
    void OnEnable() override;

    void Show();
    void Hide(float duration = 0.5f);

    std::span<const Method> Methods() const override;

private:
    Routine _Hide(float duration);
};

}  // namespace sw
