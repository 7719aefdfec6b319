/*
 * Sets the target to full on every update and moves the fill there by at most fillSpeed times the
 * frame time.
 */
#include "ui/score_slider.hpp"

#include "platform/engine.hpp"
#include "platform/math_util.hpp"

namespace sw {

void ScoreSlider::Update() {
    targetFillAmount = 1.f;
    currentFillAmount =
        MoveTowards(currentFillAmount, targetFillAmount, fillSpeed * engine().time.deltaTime);
    if (fillImage) {
        fillImage->fillAmount = currentFillAmount;
    }
}

}  // namespace sw
