#pragma once

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

namespace sw {

// Transcendental functions built from additions, multiplications, divisions and square roots
// only, which every IEEE 754 machine rounds alike: the C libraries of different platforms
// return different last bits for sin or exp, and a bit is enough to send a run another way.
// Accurate to a few units in the last place of a double over the ranges the game uses.
double DetSin(double x);
double DetCos(double x);
double DetTan(double x);
double DetAtan(double x);
double DetAtan2(double y, double x);
// Both clamp their argument to -1..1.
double DetAsin(double x);
double DetAcos(double x);
double DetExp2(double x);

inline float DetSin(float x) {
    return static_cast<float>(DetSin(static_cast<double>(x)));
}
inline float DetCos(float x) {
    return static_cast<float>(DetCos(static_cast<double>(x)));
}
inline float DetTan(float x) {
    return static_cast<float>(DetTan(static_cast<double>(x)));
}
inline float DetAsin(float x) {
    return static_cast<float>(DetAsin(static_cast<double>(x)));
}
inline float DetAcos(float x) {
    return static_cast<float>(DetAcos(static_cast<double>(x)));
}
inline float DetAtan2(float y, float x) {
    return static_cast<float>(DetAtan2(static_cast<double>(y), static_cast<double>(x)));
}

// The turn by radians about a unit axis.
inline glm::quat DetAngleAxis(float radians, const glm::vec3& axis) {
    const float half = radians * 0.5f;
    return glm::quat(DetCos(half), axis * DetSin(half));
}

}  // namespace sw
