#pragma once

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "platform/component.hpp"
#include "platform/physics.hpp"

namespace sw {

// A perspective camera. The renderer draws from the main camera: the first enabled camera on
// an object tagged "MainCamera".
class Camera final : public ComponentOf<Camera> {
public:
    Camera() = default;
    // A copy is not on any engine's list until it is attached.
    Camera(const Camera& other);
    ~Camera() override;

    float fieldOfView = 60.f;  // vertical, degrees
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.f;
    // What the frame is cleared to: the sky.
    glm::vec4 backgroundColor{0.62f, 0.80f, 0.96f, 1.f};

    static Camera* main(const Engine& engine);
    // Puts a camera just attached to an object on its engine's list of cameras.
    static void OnComponentAttached(Component& component);

    // The ray from the camera through a screen point (pixels, origin bottom-left).
    Ray ScreenPointToRay(const glm::vec2& pixel) const;
    // Pixels from the bottom-left, and z the distance in front of the camera (negative when
    // the point is behind it).
    glm::vec3 WorldToScreenPoint(const glm::vec3& world) const;

private:
    Engine* listedIn = nullptr;
};

}  // namespace sw
