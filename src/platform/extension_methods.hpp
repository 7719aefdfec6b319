#pragma once

namespace sw::ExtensionMethods {

// Maps from1..to1 linearly onto from2..to2. Values outside the first range map outside the
// second (no clamping); from1 == to1 divides by zero.
inline float Remap(float value, float from1, float to1, float from2, float to2) {
    return (value - from1) / (to1 - from1) * (to2 - from2) + from2;
}

}  // namespace sw::ExtensionMethods
