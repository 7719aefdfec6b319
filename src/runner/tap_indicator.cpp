/*
 * Destroys its own game object, and lists that method in a table for the template's call.
 */
#include "runner/tap_indicator.hpp"

#include "platform/engine.hpp"

namespace sw {

void TapIndicator::DestroySelf() {
    engine().Destroy(gameObject());
}

std::span<const Component::Method> TapIndicator::Methods() const {
    static const Method methods[] = {SW_METHOD(TapIndicator, DestroySelf)};
    return methods;
}

}  // namespace sw
