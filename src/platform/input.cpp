/*
 * Gathers pointer events into state for one frame. BeginFrame clears the down and up flags and the
 * axis, so it must run before the frame's events; position and held carry over.
 */
#include "platform/input.hpp"

#include <cstring>

namespace sw {

void Input::BeginFrame(int screenWidthPixels, int screenHeightPixels) {
    // At least 1, because MoveTo divides by the width.
    width = screenWidthPixels > 0 ? screenWidthPixels : 1;
    height = screenHeightPixels > 0 ? screenHeightPixels : 1;
    downThisFrame = false;
    upThisFrame = false;
    axisX = 0.f;
}

void Input::MoveTo(glm::vec2 newPosition) {
    // Adds up, so several moves within a frame all count.
    axisX += (newPosition.x - position.x) * (kAxisReferenceWidth / static_cast<float>(width)) *
             kAxisPixelScale;
    position = newPosition;
}

void Input::PointerDown(glm::vec2 at) {
    // A touch starts where the finger lands: no motion from wherever the last touch ended.
    position = at;
    held = true;
    downThisFrame = true;
}

void Input::PointerMove(glm::vec2 at) {
    MoveTo(at);
}

void Input::PointerUp(glm::vec2 at) {
    MoveTo(at);
    held = false;
    upThisFrame = true;
}

float Input::GetAxis(const char* name) const {
    return std::strcmp(name, "Mouse X") == 0 ? axisX : 0.f;
}

}  // namespace sw
