/*
 * Plays a button's tap as two chained tweens: a 0.2 s shrink to 0.9, then a haptic impulse and a
 * 0.2 s bounce back to full size.
 */
#include "ui/button_animations.hpp"

#include "platform/engine.hpp"

namespace sw {

void ButtonAnimations::Tap() {
    engine().tweens.Scale(transform(), 0.9f, 0.2f).OnComplete([this] {
        engine().services.haptics->Impulse(HapticKind::Medium);
        engine().tweens.Scale(transform(), 1.f, 0.2f).SetEase(Ease::OutBounce);
    });
}

std::span<const Component::Method> ButtonAnimations::Methods() const {
    static const Method methods[] = {SW_METHOD(ButtonAnimations, Tap)};
    return methods;
}

}  // namespace sw
