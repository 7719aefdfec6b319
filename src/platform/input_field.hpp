#pragma once

#include <string>
#include <string_view>

#include "platform/component.hpp"
#include "platform/text_mesh.hpp"

namespace sw {

// A one-line text entry. Backends deliver typed text to it; `text` is what it holds.
class InputField final : public ComponentOf<InputField> {
public:
    static constexpr size_t kDefaultCharacterLimit = 24;

    std::string text;
    size_t characterLimit = kDefaultCharacterLimit;
    bool interactable = true;
    // Shows the text, when set.
    Ref<TextMesh> textComponent;

    // Appends typed text, dropping control characters and whatever goes past the limit.
    // False when the field cannot take input now (inactive, disabled or not interactable).
    bool Type(std::string_view typed);
    // Removes the last character, as the backspace key does.
    void Erase();

    void LateUpdate() override;
};

}  // namespace sw
