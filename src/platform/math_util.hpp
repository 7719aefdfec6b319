#pragma once

#include <algorithm>
#include <cmath>
#include <cstring>

#include <glm/geometric.hpp>
#include <glm/vec3.hpp>

namespace sw {

// Moves current toward target by at most maxDelta, landing on target when it is that close.
inline float MoveTowards(float current, float target, float maxDelta) {
    if (std::abs(target - current) <= maxDelta) {
        return target;
    }
    return current + std::copysign(maxDelta, target - current);
}

inline glm::vec3 MoveTowards(const glm::vec3& current, const glm::vec3& target, float maxDelta) {
    const glm::vec3 toTarget = target - current;
    const float distance = glm::length(toTarget);
    if (distance <= maxDelta || distance == 0.f) {
        return target;
    }
    return current + toTarget / distance * maxDelta;
}

// Linear interpolation with the factor clamped to 0..1.
inline float Lerp(float from, float to, float t) {
    return from + (to - from) * std::clamp(t, 0.f, 1.f);
}

// Whether two values hold the same bits: a kept result stays exact only while what it came from
// is bit for bit the same (0 and -0, or two NaNs, are not). Compared in place, field by field:
// a copy of the fields built on the stack first and read back in other widths stalls the loads.
template <typename T>
bool SameBits(const T& a, const T& b) {
    return std::memcmp(&a, &b, sizeof(T)) == 0;
}

}  // namespace sw
