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

}  // namespace sw
