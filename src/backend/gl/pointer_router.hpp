#pragma once

#include <vector>

#include <glm/vec2.hpp>

#include "backend/gl/slider_drag.hpp"

namespace sw {

class Engine;

// One mouse event of the left button, in framebuffer pixels from the bottom-left.
struct PointerEvent {
    enum class Kind { Down, Move, Up };
    Kind kind;
    glm::vec2 at;
};

// A cursor position from the window system (window coordinates from the top-left) in
// framebuffer pixels from the bottom-left; the two differ in size on high-density screens.
glm::vec2 CursorToPixels(glm::dvec2 cursor, glm::ivec2 windowSize, glm::ivec2 framebufferSize);

// Collects the mouse events of a frame and hands them to the game before the frame runs.
class PointerRouter {
public:
    void Push(const PointerEvent& event) { queue.push_back(event); }

    // Feeds the queued events to the engine's input; a release over a UI button also presses
    // it, and a press on a slider drags it. A release that follows a press of the same frame waits
    // for the next frame, so the game sees a quick click as a press and then a release, as it would
    // a tap.
    void Apply(Engine& engine);

private:
    std::vector<PointerEvent> queue;
    SliderDrag sliders;
};

}  // namespace sw
