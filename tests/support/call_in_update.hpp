#pragma once

#include <functional>
#include <utility>

#include "platform/component.hpp"

namespace sw::support {

// Runs `call` once, in the next Update after it is set, where button presses and delayed calls
// run in the game: a scene load it asks for happens at the end of that frame. The component
// stays, so a test may set another call later.
class CallInUpdate final : public ComponentOf<CallInUpdate> {
public:
    std::function<void()> call;

    void Update() override {
        if (call) {
            std::exchange(call, nullptr)();
        }
    }
};

}  // namespace sw::support
