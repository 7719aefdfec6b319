#pragma once

#include <glm/vec2.hpp>

#include "platform/game_object.hpp"
#include "platform/ui.hpp"

namespace sw {

class Engine;

class Button;
class InputField;

// A rectangle in framebuffer pixels, origin bottom-left.
struct UiRect {
    glm::vec2 min{0.f};
    glm::vec2 max{0.f};

    glm::vec2 size() const { return max - min; }
    glm::vec2 center() const { return (min + max) * 0.5f; }
    bool Contains(glm::vec2 point) const {
        return point.x >= min.x && point.x <= max.x && point.y >= min.y && point.y <= max.y;
    }
};

// Reference pixels to framebuffer pixels: the whole reference layout fits the screen, and the
// canvas grows along the other axis, so anchored elements keep to their edges.
float CanvasScale(const Canvas& canvas, glm::vec2 screen);

// Where a rect transform lands inside its parent's rectangle; offsets and sizes are reference
// pixels, multiplied by scale.
UiRect PlaceRect(const RectTransform& rect, const UiRect& parent, float scale);

// Calls visit(object, rect, scale) for every active object below the canvas, parents before
// children and siblings in order, which is also the drawing order (later ones on top). An
// object without a rect transform fills its parent's rectangle. An object's scale (its local
// x scale, as UI elements scale evenly) grows or shrinks it and everything in it about its
// pivot, and multiplies the scale passed on to its text.
template <typename Visit>
void ForEachUiElement(const GameObject& canvasObject, glm::vec2 screen, Visit&& visit);

// The button a release at this point presses: the topmost element drawn there that has its own
// rectangle (a picture, a label or a button), and the first button on it or its ancestors.
// A panel with no button stops the press, as it covers what is behind it.
Button* FindButtonAt(const Engine& engine, glm::vec2 point);

// The text field a press at this point lands on, found as a button is.
InputField* FindInputFieldAt(const Engine& engine, glm::vec2 point);

namespace detail {

template <typename Visit>
void VisitUiChildren(const Transform& parent, const UiRect& parentRect, float scale, Visit& visit) {
    for (int i = 0; i < parent.childCount(); ++i) {
        const GameObject& child = parent.GetChild(i)->gameObject();
        if (!child.IsAlive() || !child.activeSelf()) {
            continue;
        }
        const RectTransform* rect = child.GetComponent<RectTransform>();
        const UiRect base = rect != nullptr ? PlaceRect(*rect, parentRect, scale) : parentRect;
        const float grow = child.transform().localScale.x;
        const glm::vec2 pivot =
            base.min + base.size() * (rect != nullptr ? rect->pivot : glm::vec2(0.5f));
        const UiRect placed{pivot + (base.min - pivot) * grow, pivot + (base.max - pivot) * grow};
        visit(child, placed, scale * grow);
        VisitUiChildren(child.transform(), placed, scale * grow, visit);
    }
}

}  // namespace detail

template <typename Visit>
void ForEachUiElement(const GameObject& canvasObject, glm::vec2 screen, Visit&& visit) {
    const Canvas* canvas = canvasObject.GetComponent<Canvas>();
    if (canvas == nullptr || !canvasObject.activeInHierarchy()) {
        return;
    }
    const UiRect whole{{0.f, 0.f}, screen};
    detail::VisitUiChildren(canvasObject.transform(), whole, CanvasScale(*canvas, screen), visit);
}

}  // namespace sw
