#pragma once

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "backend/gl/quad_batch.hpp"

namespace sw {

// A thin glowing line from one point to another, turned to face the camera: speed lines.
void AddStreak(QuadBatch& batch, const glm::vec3& from, const glm::vec3& to, float width,
               const glm::vec4& color, const glm::vec3& cameraPosition);

}  // namespace sw
