/*
 * Schedules the destruction of its own game object destroyAfter seconds from Start, by passing
 * DestroySelf's name to Invoke.
 */
#include "runner/carried_objects.hpp"

#include "platform/engine.hpp"

namespace sw {

void CarriedObjects::Start() {
    Invoke("DestroySelf", destroyAfter);
}

void CarriedObjects::DestroySelf() {
    engine().Destroy(gameObject());
}

std::span<const Component::Method> CarriedObjects::Methods() const {
    static const Method methods[] = {SW_METHOD(CarriedObjects, DestroySelf)};
    return methods;
}

}  // namespace sw
