#pragma once

#include <string>
#include <string_view>

namespace sw {

class Engine;

// Collects the characters typed and the backspaces pressed in a frame and hands them to the
// first text field that takes input, before the frame runs.
class KeyboardText {
public:
    void Character(unsigned int codePoint);
    void Backspace() { ++erases; }
    // The whole text of a text box the game does not draw (the page's, for a phone's soft
    // keyboard): it takes the place of the field's text, so the two cannot drift apart.
    void Replace(std::string_view text);
    void Apply(Engine& engine);

private:
    std::string typed;
    int erases = 0;
    bool replacing = false;
};

}  // namespace sw
