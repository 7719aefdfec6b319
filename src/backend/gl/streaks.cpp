/*
 * Builds one camera-facing quad per streak from a cross product.
 */
#include "backend/gl/streaks.hpp"

#include <glm/geometric.hpp>

namespace sw {

void AddStreak(QuadBatch& batch, const glm::vec3& from, const glm::vec3& to, float width,
               const glm::vec4& color, const glm::vec3& cameraPosition) {
    const glm::vec3 along = to - from;
    const glm::vec3 across = glm::cross(along, cameraPosition - from);
    const float length = glm::length(across);
    // The cross product vanishes when the ends coincide or the line points straight at the camera,
    // leaving no side to widen towards.
    if (color.w <= 0.f || width <= 0.f || length < 1e-6f) {
        return;
    }
    // Dividing by length makes this exactly half the width.
    const glm::vec3 side = across * (0.5f * width / length);
    batch.Add({from - side, from + side, to + side, to - side}, {0.f, 0.f}, {1.f, 1.f}, color,
              QuadStyle::Glow);
}

}  // namespace sw
