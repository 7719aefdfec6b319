#pragma once

#include <string_view>

#include "platform/engine.hpp"

namespace sw {

// The managers' pattern: the first live instance registers itself when it is created; a later
// one destroys its own object (and may go on with the rest of its creation step). A destroyed
// instance reads as absent, so the next one may register.
template <typename T>
bool RegisterInstance(Ref<T>& slot, T& candidate) {
    if (slot && slot.Get() != &candidate) {
        candidate.engine().Destroy(candidate.gameObject());
        return false;
    }
    slot = &candidate;
    return true;
}

// The registered instance, or a new object of that name carrying a fresh one.
template <typename T>
T& InstanceOrCreate(Ref<T>& slot, std::string_view objectName) {
    if (!slot) {
        T& created = Engine::Current().CreateGameObject(objectName).template AddComponent<T>();
        // Inside a scene build the new component wakes later; it must count as registered now.
        if (!slot) {
            slot = &created;
        }
    }
    return *slot;
}

}  // namespace sw
