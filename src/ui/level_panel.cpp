/*
 * Runs the entry and exit animations of the two result panels. Enabling a panel first hides its
 * elements with Prepare and then starts the tweens in Show, so the entry plays from nothing each
 * time.
 */
#include "ui/level_panel.hpp"

#include "platform/engine.hpp"

namespace sw {

namespace {

constexpr float kPopSeconds = 0.4f;
constexpr float kFadeOutSeconds = 0.3f;
constexpr float kFeedbackFlight = 3.f;

}  // namespace

void LevelPanelElements::Prepare() const {
    Background->color.w = 0.f;
    FadeOut->color.w = 0.f;
    for (const Ref<Transform>& element : {Level, Ribbon, Feedback, Button}) {
        element->localScale = glm::vec3(0.f);
    }
}

// The tweens are all started together and their delays stagger them: the ribbon pops from 0.2 to
// 0.6 s, the level and feedback from 0.6 to 1.0 s, the button from 1.0 to 1.4 s.
void LevelPanelElements::Show(Engine& engine) const {
    Tweens& tweens = engine.tweens;
    tweens.Fade(*Background, Background->color, 1.f, kPopSeconds);
    tweens.Scale(*Ribbon, 1.f, kPopSeconds).SetEase(Ease::OutBounce).SetDelay(0.2f);
    tweens.Scale(*Level, 1.f, kPopSeconds).SetEase(Ease::OutBounce).SetDelay(0.6f);
    tweens.Scale(*Feedback, 1.f, kPopSeconds).SetEase(Ease::OutBounce).SetDelay(0.6f);
    tweens.Scale(*Button, 1.f, kPopSeconds).SetEase(Ease::OutBounce).SetDelay(1.f);
}

void LevelPanelElements::FadeToBlack(Engine& engine) const {
    engine.tweens.Fade(*FadeOut, FadeOut->color, 1.f, kFadeOutSeconds).SetEase(Ease::OutBack);
}

void LevelCompletedPanel::OnEnable() {
    Prepare();
    Show();
}

std::span<const Component::Method> LevelCompletedPanel::Methods() const {
    static const Method methods[] = {SW_METHOD(LevelCompletedPanel, Hide)};
    return methods;
}

void LevelFailedPanel::OnEnable() {
    Prepare();
    Show();
}

void LevelFailedPanel::Hide() {
    Transform& feedback = *elements.Feedback;
    // The flight ends 3 units behind where the feedback stands, along its own forward axis, and
    // takes the same 0.3 s as the fade.
    engine().tweens.Move(feedback, feedback.position() - kFeedbackFlight * feedback.forward(),
                         kFadeOutSeconds);
    elements.FadeToBlack(engine());
}

std::span<const Component::Method> LevelFailedPanel::Methods() const {
    static const Method methods[] = {SW_METHOD(LevelFailedPanel, Hide)};
    return methods;
}

}  // namespace sw
