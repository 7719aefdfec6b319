#pragma once

#include <glm/vec3.hpp>

#include "platform/component.hpp"
#include "platform/ease.hpp"

namespace sw {

// A one-shot animation of its object, played when the object starts: it moves by `rise` (along
// `riseEase`) and scales from `startScale` to `endScale` over `duration` seconds, then calls a
// method by name (the animation's end event) on `endTarget`, if one is set.
class AnimationClip final : public ComponentOf<AnimationClip> {
public:
    glm::vec3 rise{0.f, 1.f, 0.f};
    Ease riseEase = Ease::OutCubic;
    float startScale = 0.5f;
    float endScale = 1.f;
    float duration = 1.f;
    Ref<Component> endTarget;
    const char* endMethod = nullptr;

    void Start() override;
    void Finish();

    std::span<const Method> Methods() const override;
};

}  // namespace sw
