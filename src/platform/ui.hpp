#pragma once

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "platform/component.hpp"

namespace sw {

// The root of the screen-space UI. Everything below it is laid out in reference pixels and
// scaled to the window, so the layout holds on any screen of the same shape.
class Canvas final : public ComponentOf<Canvas> {
public:
    glm::vec2 referenceResolution{1080.f, 1920.f};
};

// Where a UI element sits in its parent's rectangle: anchors as fractions of the parent
// (0,0 bottom-left), an offset from the anchor point in reference pixels, and a size.
class RectTransform final : public ComponentOf<RectTransform> {
public:
    glm::vec2 anchorMin{0.5f};
    glm::vec2 anchorMax{0.5f};
    glm::vec2 anchoredPosition{0.f};
    glm::vec2 sizeDelta{100.f};
    glm::vec2 pivot{0.5f};
};

// A coloured picture; `fillAmount` below 1 draws only that share of it, left to right.
class Image final : public ComponentOf<Image> {
public:
    const char* sprite = "panel";
    glm::vec4 color{1.f};
    float fillAmount = 1.f;
};

class Slider final : public ComponentOf<Slider> {
public:
    float minValue = 0.f;
    float maxValue = 1.f;
    float value = 0.f;
    // A display-only bar turns this off so a finger cannot drag it.
    bool interactable = true;
};

}  // namespace sw
