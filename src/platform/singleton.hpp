#pragma once

#include <string_view>

#include "platform/engine.hpp"

namespace sw {

namespace detail {

template <typename T>
struct RegisteredInstanceSlot {
    Ref<T> instance;
};

template <typename T>
Ref<T>& InstanceSlot(Engine& engine) {
    return engine.state.Get<RegisteredInstanceSlot<T>>().instance;
}

// A manager asked for before its scene made one: the scene is wired wrong. Debug builds stop;
// a release build logs one line and goes on with a fresh one.
void ReportMissingInstance(Engine& engine, std::string_view objectName);

}  // namespace detail

// The managers' pattern: the first live instance registers itself with its engine when it is
// created; a later one destroys its own object (and may go on with the rest of its creation
// step). A destroyed instance reads as absent, so the next one may register.
template <typename T>
bool RegisterInstance(T& candidate) {
    Ref<T>& slot = detail::InstanceSlot<T>(candidate.engine());
    if (slot && slot.Get() != &candidate) {
        candidate.engine().Destroy(candidate.gameObject());
        return false;
    }
    slot = &candidate;
    return true;
}

// The registered instance, or null when none is registered.
template <typename T>
T* FindInstance(const Engine& engine) {
    const auto* slot = engine.state.Find<detail::RegisteredInstanceSlot<T>>();
    return slot != nullptr ? slot->instance.Get() : nullptr;
}

// The registered instance, which the scene must have made.
template <typename T>
T& RegisteredInstance(Engine& engine, std::string_view objectName) {
    Ref<T>& slot = detail::InstanceSlot<T>(engine);
    if (!slot) {
        detail::ReportMissingInstance(engine, objectName);
        T& created = engine.CreateGameObject(objectName).template AddComponent<T>();
        // Inside a scene build the new component wakes later; it must count as registered now.
        if (!slot) {
            slot = &created;
        }
    }
    return *slot;
}

}  // namespace sw
