#pragma once

#include <array>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "backend/gl/quad_batch.hpp"
#include "bomb/wire_type.hpp"

namespace sw {

// The shapes the symbol style draws. Every wire colour has its own, so a player who cannot tell
// two colours apart still tells the wires, gates and cells apart; black's is the skull.
enum class Symbol { Circle, Triangle, Square, Diamond, Skull, Gear, Tick, Cross };

Symbol SymbolFor(WireType type);

// Corners bottom-left, bottom-right, top-right, top-left.
void AddSymbol(QuadBatch& batch, const std::array<glm::vec3, 4>& corners, Symbol symbol,
               const glm::vec4& color);
// A square symbol in the z = 0 plane (screen pixels in the UI pass).
void AddSymbolRect(QuadBatch& batch, glm::vec2 center, float size, Symbol symbol,
                   const glm::vec4& color);

// Contrast of two colours (0..1 sRGB) as the web's accessibility guidelines reckon it, from
// 1 (the same) to 21 (black on white).
float ContrastRatio(const glm::vec3& a, const glm::vec3& b);
// Near-black or white, whichever stands out more from the background.
glm::vec4 ReadableTextColor(const glm::vec3& background);

}  // namespace sw
