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
    // Each pose with one look up its parents: every label reads the camera's.
    glm::vec3 eye;
    glm::quat view;
    camera->transform().GetPositionAndRotation(eye, view);
    Transform& self = transform();
    glm::quat parentRotation;
    const glm::vec3 direction = eye - self.PositionAndParentRotation(parentRotation);
    if (glm::dot(direction, view * glm::vec3(0.f, 0.f, 1.f)) > kBehindCamera &&
        camera == Camera::main(engine())) {
        return;
    }
    // As Transform::LookAt, with the position already at hand.
    if (glm::length(direction) < 1e-6f) {
        return;
    }
    self.SetRotationUnder(parentRotation, glm::quatLookAtLH(glm::normalize(direction),
                                                            view * glm::vec3(0.f, 1.f, 0.f)));
}

}  // namespace sw
