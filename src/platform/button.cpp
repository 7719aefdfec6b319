#include "platform/button.hpp"

namespace sw {

void Button::AddListener(Component& target, const char* method) {
    listeners.push_back({Ref<Component>(&target), method});
}

bool Button::Press() {
    if (!isActiveAndEnabled() || !interactable) {
        return false;
    }
    // By index: a listener may reload the scene or add listeners.
    for (size_t i = 0; i < listeners.size(); ++i) {
        if (Component* target = listeners[i].target.Get()) {
            target->CallMethod(listeners[i].method);
        }
    }
    onClick.Raise();
    return true;
}

}  // namespace sw
