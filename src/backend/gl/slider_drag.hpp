#pragma once

#include <glm/vec2.hpp>

#include "backend/gl/ui_layout.hpp"
#include "platform/ui.hpp"

namespace sw {

class Engine;

// A slider follows the finger that pressed on it, across its width, until the release.
class SliderDrag {
public:
    void Down(const Engine& engine, glm::vec2 at);
    void Move(glm::vec2 at);
    void Up() { held.Reset(); }

private:
    void Follow(glm::vec2 at);

    Ref<Slider> held;
    UiRect rect;
};

}  // namespace sw
