#pragma once

#include <vector>

#include "platform/component.hpp"
#include "platform/event.hpp"

namespace sw {

// A pressable UI element. Presses come from the backend: a pointer release over it, or a
// named press from an input script. Scene data wires it to methods called by name, which
// survive cloning; code may also subscribe to onClick.
class Button final : public ComponentOf<Button> {
public:
    bool interactable = true;
    Event onClick;

    void AddListener(Component& target, const char* method);
    // False when the button cannot be pressed now (inactive, disabled or not interactable).
    bool Press();

private:
    struct Listener {
        Ref<Component> target;
        const char* method;
    };
    std::vector<Listener> listeners;
};

}  // namespace sw
