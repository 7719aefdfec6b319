/*
 * Gathers one frame's keyboard input as UTF-8 bytes and a count of erases, then gives both to one
 * InputField. Apply runs the erases before the typed bytes and empties the store even when no
 * field took them, so keys pressed with no field active do not turn up in a later one.
 */
#include "backend/common/keyboard_text.hpp"

#include <vector>

#include "platform/engine.hpp"
#include "platform/input_field.hpp"

namespace sw {

void KeyboardText::Character(unsigned int codePoint) {
    // UTF-8; the field itself drops what is not text.
    if (codePoint < 0x80) {
        typed += static_cast<char>(codePoint);
    } else if (codePoint < 0x800) {
        // Two bytes: 0xE9 gives 0xC0 | 3 = 0xC3, then 0x80 | 0x29 = 0xA9.
        typed += static_cast<char>(0xC0 | (codePoint >> 6));
        typed += static_cast<char>(0x80 | (codePoint & 0x3F));
    } else if (codePoint < 0x10000) {
        typed += static_cast<char>(0xE0 | (codePoint >> 12));
        typed += static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F));
        typed += static_cast<char>(0x80 | (codePoint & 0x3F));
    } else if (codePoint < 0x110000) {
        typed += static_cast<char>(0xF0 | (codePoint >> 18));
        typed += static_cast<char>(0x80 | ((codePoint >> 12) & 0x3F));
        typed += static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F));
        typed += static_cast<char>(0x80 | (codePoint & 0x3F));
    }
}

void KeyboardText::Replace(std::string_view text) {
    typed = text;
    erases = 0;
    // Lets Apply tell an empty replacement, which must still clear the field, from a frame without
    // input.
    replacing = true;
}

void KeyboardText::Apply(Engine& engine) {
    if (typed.empty() && erases == 0 && !replacing) {
        return;
    }
    std::vector<InputField*> fields;
    engine.FindObjectsOfType(fields);
    for (InputField* field : fields) {
        if (field->interactable && field->isActiveAndEnabled()) {
            if (replacing) {
                field->text.clear();
            }
            for (; erases > 0; --erases) {
                field->Erase();
            }
            field->Type(typed);
            break;
        }
    }
    typed.clear();
    erases = 0;
    replacing = false;
}

}  // namespace sw
