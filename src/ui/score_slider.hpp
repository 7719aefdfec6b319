#pragma once

#include "platform/component.hpp"
#include "platform/ui.hpp"

namespace sw {

// A fill bar that runs toward full at its fill speed.
class ScoreSlider final : public ComponentOf<ScoreSlider> {
public:
    Ref<Image> fillImage;
    Ref<Slider> slider;
    float currentFillAmount = 1.f;
    float targetFillAmount = 0.f;
    float fillSpeed = 1.f;  // fill per second

    void Start() override { slider = GetComponent<Slider>(); }
    void Update() override;

private:
    void SetSliderColor(const glm::vec4& newColor) { fillImage->color = newColor; }
};

}  // namespace sw
