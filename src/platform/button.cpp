#include "platform/button.hpp"

#include "platform/engine.hpp"

namespace sw {

void Button::AddListener(Component& target, const char* method) {
    listeners.push_back({Ref<Component>(&target), method});
}

bool Button::Press() {
    if (!isActiveAndEnabled() || !interactable) {
        return false;
    }
    // A listener may reload the scene, which would free this button: between frames that
    // waits until the press is over. By index: a listener may add listeners.
    Engine::HookScope hooks(engine());
    for (size_t i = 0; i < listeners.size(); ++i) {
        if (Component* target = listeners[i].target.Get()) {
            target->CallMethod(listeners[i].method);
        }
    }
    onClick.Raise();
    return true;
}

}  // namespace sw
