#include "platform/camera.hpp"

#include <cmath>
#include <vector>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/trigonometric.hpp>

#include "platform/det_math.hpp"
#include "platform/engine.hpp"

namespace sw {

namespace {

// The cameras of one engine, so that finding the main one (several components do it each
// frame) looks at a handful of cameras rather than at every object of the scene.
struct CameraList {
    std::vector<Camera*> cameras;
};

bool IsMainCandidate(const Camera& camera, const Engine& engine) {
    if (!camera.attached() || !camera.IsAlive() || !camera.enabled()) {
        return false;
    }
    const GameObject& object = camera.gameObject();
    return &object.engine() == &engine && object.IsAlive() && !object.isTemplate() &&
           object.activeInHierarchy() && object.CompareTag("MainCamera");
}

// The first main camera in the order of the scene's objects; no list is built, so that the
// search allocates nothing.
Camera* SearchScene(const Engine& engine) {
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

}  // namespace

Camera::Camera(const Camera& other) : ComponentOf(other) {
    fieldOfView = other.fieldOfView;
    nearClipPlane = other.nearClipPlane;
    farClipPlane = other.farClipPlane;
    backgroundColor = other.backgroundColor;
}

// The engine's state outlives its objects, so the list is still there when a camera goes.
Camera::~Camera() {
    if (listedIn != nullptr) {
        std::erase(listedIn->state.Get<CameraList>().cameras, this);
    }
}

void Camera::OnComponentAttached(Component& component) {
    if (!component.Is<Camera>()) {
        return;
    }
    auto& camera = static_cast<Camera&>(component);
    camera.listedIn = &camera.gameObject().engine();
    camera.listedIn->state.Get<CameraList>().cameras.push_back(&camera);
}

// One candidate is the answer; with several, the scene order decides, which only a search of
// the scene knows.
Camera* Camera::main(const Engine& engine) {
    const CameraList* list = engine.state.Find<CameraList>();
    if (list == nullptr) {
        return nullptr;
    }
    Camera* found = nullptr;
    for (Camera* camera : list->cameras) {
        if (IsMainCandidate(*camera, engine)) {
            if (found != nullptr) {
                return SearchScene(engine);
            }
            found = camera;
        }
    }
    return found;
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
