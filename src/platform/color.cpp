/*
 * Converts colours between RGB and HSV by splitting the hue circle into six sectors, led by red,
 * green and blue in turn.
 */
#include "platform/color.hpp"

#include <algorithm>
#include <cmath>

namespace sw {

glm::vec3 RGBToHSV(const glm::vec4& color) {
    const float r = color.x;
    const float g = color.y;
    const float b = color.z;
    const float max = std::max({r, g, b});
    const float min = std::min({r, g, b});
    const float delta = max - min;
    float hue = 0.f;
    // A grey has no hue and keeps 0, which also avoids dividing by zero.
    if (delta > 0.f) {
        if (max == r) {
            hue = std::fmod((g - b) / delta, 6.f);
        } else if (max == g) {
            hue = (b - r) / delta + 2.f;
        } else {
            hue = (r - g) / delta + 4.f;
        }
        hue /= 6.f;
        // Reds that lean to blue come out negative: (1, 0, 0.5) gives -0.5 / 6, wrapped to about
        // 0.917.
        if (hue < 0.f) {
            hue += 1.f;
        }
    }
    return {hue, max > 0.f ? delta / max : 0.f, max};
}

glm::vec4 HSVToRGB(const glm::vec3& hsv) {
    // Any hue wraps into one turn, so 1.25 acts as 0.25.
    const float h = (hsv.x - std::floor(hsv.x)) * 6.f;
    const float s = std::clamp(hsv.y, 0.f, 1.f);
    const float v = hsv.z;
    const float c = v * s;
    const float x = c * (1.f - std::abs(std::fmod(h, 2.f) - 1.f));
    const float m = v - c;
    glm::vec3 rgb;
    // Hue 0.917 gives h = 5.5 and, at full saturation and value, c = 1 and x = 0.5: the last case,
    // (1, 0, 0.5). The remainder catches an h that rounds up to 6.
    switch (static_cast<int>(h) % 6) {
        case 0:
            rgb = {c, x, 0.f};
            break;
        case 1:
            rgb = {x, c, 0.f};
            break;
        case 2:
            rgb = {0.f, c, x};
            break;
        case 3:
            rgb = {0.f, x, c};
            break;
        case 4:
            rgb = {x, 0.f, c};
            break;
        default:
            rgb = {c, 0.f, x};
            break;
    }
    return {rgb + m, 1.f};
}

}  // namespace sw
