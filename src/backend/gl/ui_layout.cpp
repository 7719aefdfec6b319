/*
 * Works out where UI elements land on the screen and which one a press hits. CanvasScale and
 * PlaceRect are the arithmetic behind the tree walk in ForEachUiElement. Hit testing uses that
 * same walk, so presses meet the rectangles that are drawn, and then climbs from the topmost
 * element to the nearest button or text field.
 */
#include "backend/gl/ui_layout.hpp"

#include <algorithm>
#include <vector>

#include "platform/button.hpp"
#include "platform/engine.hpp"
#include "platform/input_field.hpp"
#include "platform/text_mesh.hpp"

namespace sw {

float CanvasScale(const Canvas& canvas, glm::vec2 screen) {
    // Keeps an unset or zero reference size from dividing by zero.
    const glm::vec2 reference = glm::max(canvas.referenceResolution, glm::vec2(1.f));
    // An 800 by 600 reference on a 1600 by 900 screen gives min(2, 1.5) = 1.5.
    return std::min(screen.x / reference.x, screen.y / reference.y);
}

// With equal anchors the size is sizeDelta alone; with spread anchors it is added to the span
// between them. In a parent from x 0 to 1000, anchors and pivot at 1, position -20, size 100 and
// scale 2 give 1000 - 40 - 200 = 760 to 960.
UiRect PlaceRect(const RectTransform& rect, const UiRect& parent, float scale) {
    const glm::vec2 parentSize = parent.size();
    const glm::vec2 anchorLow = parent.min + rect.anchorMin * parentSize;
    const glm::vec2 anchorHigh = parent.min + rect.anchorMax * parentSize;
    const glm::vec2 offset = rect.anchoredPosition * scale;
    const glm::vec2 size = rect.sizeDelta * scale;
    return {anchorLow + offset - size * rect.pivot,
            anchorHigh + offset + size * (1.f - rect.pivot)};
}

namespace {

// The topmost element drawn at this point that has its own rectangle (a picture, a label or a
// button).
const GameObject* TopmostAt(const Engine& engine, glm::vec2 point) {
    std::vector<Canvas*> canvases;
    engine.FindObjectsOfType(canvases);
    const glm::vec2 screen{static_cast<float>(engine.input.screenWidth()),
                           static_cast<float>(engine.input.screenHeight())};
    const GameObject* topmost = nullptr;
    for (const Canvas* canvas : canvases) {
        // A canvas inside another one is laid out as part of it.
        if (canvas->transform().parent() != nullptr &&
            canvas->transform().parent()->gameObject().GetComponentInParent<Canvas>() != nullptr) {
            continue;
        }
        ForEachUiElement(canvas->gameObject(), screen,
                         [&](const GameObject& object, const UiRect& rect, float) {
                             // A clear picture (a faded-out cover) lets presses through.
                             const Image* image = object.GetComponent<Image>();
                             const bool drawn = (image != nullptr && image->color.w > 0.f) ||
                                                object.GetComponent<TextMesh>() != nullptr ||
                                                object.GetComponent<Button>() != nullptr;
                             // An object without a rect transform takes its parent's whole
                             // rectangle and would catch presses meant for others.
                             if (drawn && object.GetComponent<RectTransform>() != nullptr &&
                                 rect.Contains(point)) {
                                 // Later elements are drawn on top, so the last match wins.
                                 topmost = &object;
                             }
                         });
    }
    return topmost;
}

// The first T on the object or its ancestors inside its canvas.
template <typename T>
T* OnOrAbove(const GameObject* object) {
    for (const Transform* t = object != nullptr ? &object->transform() : nullptr; t != nullptr;
         t = t->parent()) {
        // Checked before T, so a component on the canvas object itself is not found.
        if (t->gameObject().GetComponent<Canvas>() != nullptr) {
            break;
        }
        if (T* found = t->gameObject().GetComponent<T>()) {
            return found;
        }
    }
    return nullptr;
}

}  // namespace

// Null when the topmost element has no button on or above it, even if a button lies underneath.
Button* FindButtonAt(const Engine& engine, glm::vec2 point) {
    return OnOrAbove<Button>(TopmostAt(engine, point));
}

InputField* FindInputFieldAt(const Engine& engine, glm::vec2 point) {
    return OnOrAbove<InputField>(TopmostAt(engine, point));
}

}  // namespace sw
