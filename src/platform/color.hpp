#pragma once

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

namespace sw {

// Hue, saturation and value, each in 0..1.
glm::vec3 RGBToHSV(const glm::vec4& color);
// Alpha 1.
glm::vec4 HSVToRGB(const glm::vec3& hsv);

}  // namespace sw
