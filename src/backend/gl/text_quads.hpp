#pragma once

#include <string_view>
#include <vector>

#include <glm/mat4x4.hpp>
#include <glm/vec4.hpp>

#include "backend/gl/font_atlas.hpp"
#include "backend/gl/quad_batch.hpp"

namespace sw {

// Uploads the font's atlas as a one-channel, smoothly filtered texture and returns its name.
GLuint UploadFontTexture(const FontAtlas& font);

// The share of its size a text is drawn at, `distance` from the camera, that keeps its full
// size only within `fullSizeWithin` (none: 0).
inline float DistanceFit(float fullSizeWithin, float distance) {
    return fullSizeWithin > 0.f && distance > fullSizeWithin ? fullSizeWithin / distance : 1.f;
}

// Adds the glyphs of a text centred on the origin of `place`, which maps layout units (one
// line height per unit, x to the right, y up, in its z = 0 plane) to the batch's space.
// scratch is reused between calls so that steady frames do not allocate.
void AddTextQuads(QuadBatch& batch, const FontAtlas& font, std::string_view text,
                  const glm::mat4& place, const glm::vec4& color, std::vector<GlyphQuad>& scratch);
// The same with a rim of the outline colour around every glyph, so it reads on any background;
// an outline of zero alpha draws the text alone.
void AddOutlinedTextQuads(QuadBatch& batch, const FontAtlas& font, std::string_view text,
                          const glm::mat4& place, const glm::vec4& color, const glm::vec4& outline,
                          std::vector<GlyphQuad>& scratch);

}  // namespace sw
