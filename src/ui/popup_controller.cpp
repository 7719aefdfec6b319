#include "ui/popup_controller.hpp"

#include "platform/engine.hpp"

namespace sw {

namespace {

constexpr float kPopSeconds = 0.7f;

}  // namespace

// The object is active when its scene loads, so this runs then; every later activation pops
// it in.
void PopupController::Awake() {
    transform().localScale = glm::vec3(0.f);
    gameObject().SetActive(false);
}

void PopupController::OnEnable() {
    Show();
}

void PopupController::Show() {
    gameObject().SetActive(true);
    engine().tweens.Scale(transform(), 1.f, kPopSeconds).SetEase(Ease::OutBounce);
}

void PopupController::Hide(float duration) {
    StartRoutine(_Hide(duration));
}

// Nothing moves during the wait.
Routine PopupController::_Hide(float duration) {
    co_await WaitForSeconds{duration};
    transform().localScale = glm::vec3(0.f);
    gameObject().SetActive(false);
}

std::span<const Component::Method> PopupController::Methods() const {
    static const Method methods[] = {
        {"Show", [](Component& c) { static_cast<PopupController&>(c).Show(); }},
        {"Hide", [](Component& c) { static_cast<PopupController&>(c).Hide(); }},
    };
    return methods;
}

}  // namespace sw
