#pragma once

#include "platform/component.hpp"

namespace sw {

// A button's tap: it dips and bounces back, with a light haptic knock at the bottom.
class ButtonAnimations final : public ComponentOf<ButtonAnimations> {
public:
    void Tap();

    std::span<const Method> Methods() const override;
};

}  // namespace sw
