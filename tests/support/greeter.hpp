#pragma once

#include <span>

#include "platform/component.hpp"

namespace sw::support {

// A component with one method called by name, "Wave", that counts its calls.
class Greeter : public ComponentOf<Greeter> {
public:
    int waves = 0;
    void Wave() { ++waves; }

    std::span<const Method> Methods() const override {
        static const Method kMethods[] = {SW_METHOD(Greeter, Wave)};
        return kMethods;
    }
};

}  // namespace sw::support
