#include "ui/canvas_rotation.hpp"

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/game_object.hpp"

namespace sw {

namespace {

// Farther behind the camera's plane than a label reaches: nothing of it can be on screen.
constexpr float kBehindCamera = 2.f;

}  // namespace

// A label behind the camera is not drawn, and most of a level's labels are behind it by the
// level end. It is left unturned there: the turn depends on nothing but the frame it is worked
// out in, and a label coming back in front turns in that frame, before it is drawn.
void CanvasRotation::Update() {
    // Looked up once: every label turns every frame.
    const Camera* camera = cam.Get();
    if (camera == nullptr) {
        return;
    }
    const Transform& view = camera->transform();
    const glm::vec3 eye = view.position();
    Transform& self = transform();
    const glm::vec3 direction = eye - self.position();
    if (glm::dot(direction, view.forward()) > kBehindCamera && camera == Camera::main(engine())) {
        return;
    }
    // As Transform::LookAt, with the position already at hand.
    if (glm::length(direction) < 1e-6f) {
        return;
    }
    self.SetRotation(glm::quatLookAtLH(glm::normalize(direction), view.up()));
}

}  // namespace sw
