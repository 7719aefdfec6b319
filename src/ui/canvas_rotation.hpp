#pragma once

#include "platform/camera.hpp"
#include "platform/component.hpp"

namespace sw {

// Turns a world-space label to face the camera.
class CanvasRotation final : public ComponentOf<CanvasRotation> {
public:
    Ref<Camera> cam;

    void Start() override { cam = Camera::main(engine()); }
    void Update() override;
};

}  // namespace sw
