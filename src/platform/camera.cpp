#include "platform/camera.hpp"

#include <cmath>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/trigonometric.hpp>

#include "platform/det_math.hpp"
#include "platform/engine.hpp"

namespace sw {

// The scene's cameras in the order a scene search finds them; no list is built, so that
// looking for the camera every frame allocates nothing.
Camera* Camera::main(const Engine& engine) {
    for (size_t i = 0; i < engine.ObjectCount(); ++i) {
        const GameObject& object = engine.ObjectAt(i);
        if (!object.IsAlive() || object.isTemplate() || !object.activeInHierarchy() ||
            !object.CompareTag("MainCamera")) {
            continue;
        }
        for (size_t j = 0; j < object.ComponentCount(); ++j) {
            Component& component = object.ComponentAt(j);
            if (component.Is<Camera>() && component.IsAlive() && component.enabled()) {
                return static_cast<Camera*>(&component);
            }
        }
    }
    return nullptr;
}

Ray Camera::ScreenPointToRay(const glm::vec2& pixel) const {
    const Input& input = engine().input;
    const float width = static_cast<float>(input.screenWidth());
    const float height = static_cast<float>(input.screenHeight());
    const float halfHeight = DetTan(glm::radians(fieldOfView) * 0.5f);
    const float halfWidth = halfHeight * width / height;
    const float ndcX = pixel.x / width * 2.f - 1.f;
    const float ndcY = pixel.y / height * 2.f - 1.f;
    const glm::vec3 local{ndcX * halfWidth, ndcY * halfHeight, 1.f};
    const Transform& t = transform();
    return {t.position(), glm::normalize(t.TransformDirection(local))};
}

glm::vec3 Camera::WorldToScreenPoint(const glm::vec3& world) const {
    const Input& input = engine().input;
    const float width = static_cast<float>(input.screenWidth());
    const float height = static_cast<float>(input.screenHeight());
    const glm::vec3 local = glm::inverse(transform().rotation()) * (world - transform().position());
    if (std::abs(local.z) < 1e-6f) {
        return {width * 0.5f, height * 0.5f, 0.f};
    }
    const float halfHeight = DetTan(glm::radians(fieldOfView) * 0.5f);
    const float halfWidth = halfHeight * width / height;
    const float ndcX = local.x / (local.z * halfWidth);
    const float ndcY = local.y / (local.z * halfHeight);
    return {(ndcX + 1.f) * 0.5f * width, (ndcY + 1.f) * 0.5f * height, local.z};
}

}  // namespace sw
