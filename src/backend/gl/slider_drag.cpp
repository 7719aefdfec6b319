/*
 * Turns presses into slider values. Down walks the laid-out UI for the slider under the finger and
 * keeps it with its pixel rectangle; Down and Move then both hand the position to Follow, which
 * sets the value. The rectangle is the one measured at the press, so a drag does not measure the
 * layout again.
 */
#include "backend/gl/slider_drag.hpp"

#include <algorithm>
#include <vector>

#include "platform/engine.hpp"

namespace sw {

void SliderDrag::Down(const Engine& engine, glm::vec2 at) {
    // A press that lands on no slider must not go on moving the previous one.
    held.Reset();
    std::vector<Canvas*> canvases;
    engine.FindObjectsOfType(canvases);
    const glm::vec2 screen{static_cast<float>(engine.input.screenWidth()),
                           static_cast<float>(engine.input.screenHeight())};
    for (const Canvas* canvas : canvases) {
        // The last one drawn there is the one on top.
        ForEachUiElement(canvas->gameObject(), screen,
                         [&](const GameObject& object, const UiRect& place, float) {
                             Slider* slider = object.GetComponent<Slider>();
                             if (slider != nullptr && slider->enabled() && slider->interactable &&
                                 place.Contains(at)) {
                                 held = slider;
                                 rect = place;
                             }
                         });
    }
    Follow(at);
}

void SliderDrag::Move(glm::vec2 at) {
    Follow(at);
}

void SliderDrag::Follow(glm::vec2 at) {
    Slider* slider = held.Get();
    // A rectangle without width would divide by zero below.
    if (slider == nullptr || rect.size().x <= 0.f) {
        return;
    }
    // From x 100 to 300, a finger at 150 gives 0.25, so a 0 to 10 slider reads 2.5.
    const float share = std::clamp((at.x - rect.min.x) / rect.size().x, 0.f, 1.f);
    slider->value = slider->minValue + share * (slider->maxValue - slider->minValue);
}

}  // namespace sw
