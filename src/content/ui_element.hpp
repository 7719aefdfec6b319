#pragma once

#include <glm/vec2.hpp>

#include "platform/engine.hpp"

namespace sw::content {

// A UI object under `parent`: its rect placed at `at` (from the parent's centre) with that size.
GameObject& AddElement(Engine& engine, Transform& parent, const char* name, const glm::vec2& at,
                       const glm::vec2& size);

}  // namespace sw::content
