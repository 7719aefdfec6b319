#pragma once

#include <string>

#include "platform/engine.hpp"

namespace sw {

// Collects the characters typed and the backspaces pressed in a frame and hands them to the
// first text field that takes input, before the frame runs.
class KeyboardText {
public:
    void Character(unsigned int codePoint);
    void Backspace() { ++erases; }
    void Apply(Engine& engine);

private:
    std::string typed;
    int erases = 0;
};

}  // namespace sw
