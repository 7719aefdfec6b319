#pragma once

#include "platform/component.hpp"

namespace sw {

// On a dropped tap indicator. Its template must call DestroySelf when its animation is over,
// or every press leaves one behind.
class TapIndicator final : public ComponentOf<TapIndicator> {
public:
    void DestroySelf();

    std::span<const Method> Methods() const override;
};

}  // namespace sw
