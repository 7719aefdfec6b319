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

// Every camera that exists, so that finding the main one (several components do it each
// frame) looks at a handful of cameras rather than at every object of the scene. Never
// destroyed: a camera outliving the program's statics still takes itself off the list.
std::vector<Camera*>& AllCameras() {
    static auto* cameras = new std::vector<Camera*>();
    return *cameras;
}

bool IsMainCandidate(const Camera& camera, const Engine& engine) {
    if (!camera.attached() || !camera.IsAlive() || !camera.enabled()) {
        return false;
    }
    const GameObject& object = camera.gameObject();
    return &object.engine() == &engine && object.IsAlive() && !object.isTemplate() &&
           object.activeInHierarchy() && object.CompareTag("MainCamera");
}

// The first main camera in the order of the scene's objects, as a search of them all finds it.
Camera* SearchScene(Engine& engine) {
    static std::vector<Camera*> cameras;
    cameras.clear();
    engine.FindObjectsOfType(cameras);
    for (Camera* camera : cameras) {
        if (camera->enabled() && camera->gameObject().CompareTag("MainCamera")) {
            return camera;
        }
    }
    return nullptr;
}

}  // namespace

Camera::Camera() {
    AllCameras().push_back(this);
}

Camera::Camera(const Camera& other) : ComponentOf(other) {
    fieldOfView = other.fieldOfView;
    nearClipPlane = other.nearClipPlane;
    farClipPlane = other.farClipPlane;
    backgroundColor = other.backgroundColor;
    AllCameras().push_back(this);
}

Camera::~Camera() {
    std::erase(AllCameras(), this);
}

// One candidate is the answer; with several, the scene order decides, which only a search of
// the scene knows.
Camera* Camera::main() {
    Engine& engine = Engine::Current();
    Camera* found = nullptr;
    for (Camera* camera : AllCameras()) {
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
