#pragma once

#include "platform/component.hpp"

namespace sw {

// On a prop held in a hand: the prop goes away on its own a while after it is placed.
class CarriedObjects final : public ComponentOf<CarriedObjects> {
public:
    float destroyAfter = 2.f;

    void Start() override;
    void DestroySelf();

    std::span<const Method> Methods() const override;
};

}  // namespace sw
