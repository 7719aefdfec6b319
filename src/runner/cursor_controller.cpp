/*
 * Places the hand under the pointer each frame and turns presses and releases into scale tweens. A
 * press spawns the indicator and shows the hand; a release only schedules HideCursor. Both scale
 * methods first cancel what is scheduled, so the latest request decides the hand's size.
 */
#include "runner/cursor_controller.hpp"

#include <glm/geometric.hpp>

#include "platform/engine.hpp"

namespace sw {

namespace {

// How far in front of the camera the hand floats, along the camera's view direction.
constexpr float kHandDistance = 6.f;
constexpr float kScaleSeconds = 0.4f;
constexpr float kHideDelay = 1.f;

}  // namespace

void CursorController::Start() {
    camera = Camera::main(engine());
    hand->transform().localScale = glm::vec3(0.f);
    ShowCursor();
}

void CursorController::Update() {
    const Input& input = engine().input;
    if (camera) {
        const Ray ray = camera->ScreenPointToRay(input.mousePosition());
        const float along = glm::dot(ray.direction, camera->transform().forward());
        if (along > 1e-6f) {
            // Dividing by the cosine keeps the hand on a flat plane 6 units ahead instead of on a
            // sphere: at along = 0.8 it sits 7.5 units down the ray.
            transform().SetPosition(ray.origin + ray.direction * (kHandDistance / along));
        }
    }
    // A press and a release in the same frame do both.
    if (input.GetMouseButtonDown()) {
        CreateTapIndicator();
        ShowCursor();
    }
    if (input.GetMouseButtonUp()) {
        Invoke("HideCursor", kHideDelay);
    }
}

void CursorController::ShowCursor() {
    // Without this, the hide scheduled by an earlier release would still shrink the hand during a
    // new press.
    CancelInvoke();
    ScaleHand(1.f);
}

void CursorController::HideCursor() {
    CancelInvoke();
    ScaleHand(0.f);
}

void CursorController::ScaleHand(float to) {
    engine().tweens.Scale(hand->transform(), to, kScaleSeconds).SetEase(Ease::InOutElastic);
}

void CursorController::CreateTapIndicator() {
    Transform& location = *tapIndicatorLocation;
    GameObject& indicator = engine().Instantiate(*tapIndicatorTemplate, location.position(),
                                                 glm::quat(1.f, 0.f, 0.f, 0.f));
    indicator.transform().SetParent(&location, true);
    if (handAnimation->isPlaying()) {
        handAnimation->Stop();
    }
    handAnimation->Play();
}

std::span<const Component::Method> CursorController::Methods() const {
    static const Method methods[] = {
        SW_METHOD(CursorController, ShowCursor),
        SW_METHOD(CursorController, HideCursor),
        SW_METHOD(CursorController, CreateTapIndicator),
    };
    return methods;
}

}  // namespace sw
