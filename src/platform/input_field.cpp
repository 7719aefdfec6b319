#include "platform/input_field.hpp"

#include "platform/text_filter.hpp"

namespace sw {

bool InputField::Type(std::string_view typed) {
    if (!interactable || !isActiveAndEnabled()) {
        return false;
    }
    text = CleanText(text + std::string(typed), characterLimit);
    return true;
}

void InputField::Erase() {
    // Back over continuation bytes to the start of the last UTF-8 character.
    size_t end = text.size();
    while (end > 0 && (static_cast<unsigned char>(text[end - 1]) & 0xC0) == 0x80) {
        --end;
    }
    text.resize(end > 0 ? end - 1 : 0);
}

void InputField::LateUpdate() {
    if (textComponent) {
        textComponent->SetText(text);
    }
}

}  // namespace sw
