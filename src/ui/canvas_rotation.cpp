#include "ui/canvas_rotation.hpp"

#include "platform/game_object.hpp"

namespace sw {

void CanvasRotation::Update() {
    if (cam) {
        const Transform& view = cam->transform();
        transform().LookAt(view.position(), view.up());
    }
}

}  // namespace sw
