#pragma once

#include <glm/vec4.hpp>

namespace sw {

// The colour of a wire. Black never has to be cut for a defusal; cutting it sets the bomb off.
enum class WireType { yellow = 0, green = 1, blue = 2, purple = 3, black = 4 };

const char* WireTypeName(WireType type);

// Which colour a wire type is drawn in.
struct ColorInfo {
    WireType type = WireType::yellow;
    glm::vec4 color{1.f};
};

// Wires of one colour still uncut on the bomb.
struct ColorRequirement {
    WireType type = WireType::yellow;
    int requiredAmount = 0;
};

}  // namespace sw
