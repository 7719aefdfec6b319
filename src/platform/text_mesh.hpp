#pragma once

#include <array>
#include <string_view>

#include <glm/vec4.hpp>

#include "platform/component.hpp"

namespace sw {

// Text drawn in the world (or on the screen canvas when its object sits under one). The text
// lives in a fixed buffer, so changing it every frame never allocates.
class TextMesh final : public ComponentOf<TextMesh> {
public:
    static constexpr size_t kCapacity = 63;

    glm::vec4 color{1.f};
    float fontSize = 1.f;
    // Drawn only: a rim around each glyph so the text reads on any background (none at zero
    // alpha), and drawing over the whole scene, so nothing in the world covers it.
    glm::vec4 outlineColor{0.f};
    bool drawOnTop = false;
    // Drawn only: beyond this distance from the camera (when above 0) the text shrinks in
    // proportion, so its height on the screen falls with the square of the distance, as the gaps
    // between things set one behind another do; the labels of such things keep apart however
    // far away they are.
    float fullSizeWithin = 0.f;

    void SetText(std::string_view value);
    std::string_view text() const { return {buffer.data(), length}; }

private:
    std::array<char, kCapacity + 1> buffer{};
    size_t length = 0;
};

}  // namespace sw
