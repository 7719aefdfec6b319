/*
 * Turns cursor positions into framebuffer pixels and replays queued mouse events, in order, into
 * the engine's input, the slider drag and the UI buttons.
 */
#include "backend/gl/pointer_router.hpp"

#include "backend/gl/ui_layout.hpp"
#include "platform/button.hpp"
#include "platform/engine.hpp"

namespace sw {

glm::vec2 CursorToPixels(glm::dvec2 cursor, glm::ivec2 windowSize, glm::ivec2 framebufferSize) {
    // A window size of zero counts as 1, so nothing divides by zero. With an 800x600 window and a
    // 1600x1200 framebuffer, cursor (100, 50) becomes (200, 1100).
    const glm::dvec2 window = glm::max(glm::dvec2(windowSize), glm::dvec2(1.0));
    const glm::dvec2 ratio = glm::dvec2(framebufferSize) / window;
    return {static_cast<float>(cursor.x * ratio.x),
            static_cast<float>((window.y - cursor.y) * ratio.y)};
}

void PointerRouter::Apply(Engine& engine) {
    Input& input = engine.input;
    size_t used = 0;
    bool pressedThisFrame = false;
    for (; used < queue.size(); ++used) {
        const PointerEvent& event = queue[used];
        if (event.kind == PointerEvent::Kind::Up && pressedThisFrame) {
            break;
        }
        switch (event.kind) {
            case PointerEvent::Kind::Down:
                input.PointerDown(event.at);
                sliders.Down(engine, event.at);
                pressedThisFrame = true;
                break;
            case PointerEvent::Kind::Move:
                input.PointerMove(event.at);
                sliders.Move(event.at);
                break;
            case PointerEvent::Kind::Up:
                input.PointerUp(event.at);
                sliders.Up();
                if (Button* button = FindButtonAt(engine, event.at)) {
                    button->Press();
                }
                break;
        }
    }
    // Drops just the events handled above; a release held back stays at the front, so the next
    // call starts with it.
    queue.erase(queue.begin(), queue.begin() + static_cast<std::ptrdiff_t>(used));
}

}  // namespace sw
