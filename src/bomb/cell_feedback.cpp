/*
 * Animates a requirement cell in two ways: a pop, bounce and shrink when its count is done, and a
 * fading sideways shake for a mistake. Finish queues its whole sequence at once with delayed
 * tweens, whereas Update computes the shake from the time since mistakeAt. ShowMistake takes over
 * from Finish by killing its tweens and setting the finished flag; the invoked EndMistake then
 * puts the cell back at rest.
 */
#include "bomb/cell_feedback.hpp"

#include <algorithm>

#include "bomb/requiremet_cell.hpp"
#include "platform/det_math.hpp"
#include "platform/engine.hpp"
#include "platform/ui.hpp"

namespace sw {

namespace {

constexpr float kTwoPi = 6.2831853f;

}  // namespace

void CellFeedback::Awake() {
    cell = GetComponent<RequiremetCell>();
}

void CellFeedback::Finish() {
    if (finished) {
        return;
    }
    finished = true;
    Tweens& tweens = engine().tweens;
    Transform& t = transform();
    tweens.Scale(t, kPopScale, kPopSeconds).SetEase(Ease::OutQuad);
    // Counted from the call, the pop ends at 0.12 s, the bounce at 0.42 s, and the shrink below
    // runs from 0.7 s to 0.95 s.
    tweens.Scale(t, 1.f, kSettleSeconds).SetDelay(kPopSeconds).SetEase(Ease::OutBounce);
    // Gone just before the cell hides, a second after its number reached 0.
    tweens.Scale(t, 0.f, kShrinkSeconds).SetDelay(kShrinkAt).SetEase(Ease::InBack);
}

void CellFeedback::ShowMistake() {
    Engine& e = engine();
    RectTransform* rect = GetComponent<RectTransform>();
    // A second mistake during a shake must not take the displaced x for the rest position.
    if (!shaking && rect != nullptr) {
        restX = rect->anchoredPosition.x;
    }
    shaking = true;
    finished = true;
    mistakeAt = e.time.time;
    e.tweens.Kill(transform());
    transform().localScale = glm::vec3(1.f);
    gameObject().SetActive(true);
    // The cell's own hiding would cut the shake short; it hides once the shake is over.
    if (cell) {
        cell->CancelInvoke("DisableSelf");
    }
    // A repeated mistake restarts the full shake, so the earlier pending end is dropped.
    CancelInvoke("EndMistake");
    Invoke("EndMistake", kMistakeSeconds);
}

void CellFeedback::Update() {
    if (!shaking) {
        return;
    }
    RectTransform* rect = GetComponent<RectTransform>();
    if (rect == nullptr) {
        return;
    }
    const float left = MistakeLeft(engine().time.time);
    // Seconds since the mistake: at 0.15 s left is 0.75, so the swing reaches at most 12 pixels.
    const float t = kMistakeSeconds * (1.f - left);
    rect->anchoredPosition.x = restX + kShakeReach * left * DetSin(kTwoPi * kShakeRate * t);
}

void CellFeedback::EndMistake() {
    shaking = false;
    if (RectTransform* rect = GetComponent<RectTransform>()) {
        rect->anchoredPosition.x = restX;
    }
    // A cell that still needs cuts stays visible.
    if (cell && cell->requirementInfo.requiredAmount > 0) {
        return;
    }
    engine().tweens.Scale(transform(), 0.f, kMistakeShrinkSeconds).SetEase(Ease::InBack);
    if (cell) {
        cell->Invoke("DisableSelf", kMistakeShrinkSeconds);
    }
}

float CellFeedback::MistakeLeft(double now) const {
    const float since = static_cast<float>(now - mistakeAt);
    return since >= 0.f && since < kMistakeSeconds ? 1.f - since / kMistakeSeconds : 0.f;
}

bool CellFeedback::ShowsMistake(double now) const {
    const double since = now - mistakeAt;
    return since >= 0.0 && since < kMistakeSeconds + kMistakeShrinkSeconds;
}

std::span<const Component::Method> CellFeedback::Methods() const {
    static const Method methods[] = {SW_METHOD(CellFeedback, EndMistake)};
    return methods;
}

}  // namespace sw
