#include "backend/gl/text_quads.hpp"

#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

namespace sw {

void AddTextQuads(QuadBatch& batch, const FontAtlas& font, std::string_view text,
                  const glm::mat4& place, const glm::vec4& color, std::vector<GlyphQuad>& scratch) {
    scratch.clear();
    font.Layout(text, scratch);
    const auto at = [&](float x, float y) { return glm::vec3(place * glm::vec4(x, y, 0.f, 1.f)); };
    for (const GlyphQuad& g : scratch) {
        batch.Add({at(g.min.x, g.min.y), at(g.max.x, g.min.y), at(g.max.x, g.max.y),
                   at(g.min.x, g.max.y)},
                  g.uvMin, g.uvMax, color, QuadStyle::Text);
    }
}

void AddOutlinedTextQuads(QuadBatch& batch, const FontAtlas& font, std::string_view text,
                          const glm::mat4& place, const glm::vec4& color, const glm::vec4& outline,
                          std::vector<GlyphQuad>& scratch) {
    if (outline.w > 0.f) {
        // Eight copies around the glyph, a twentieth of a line out, fading with the text.
        constexpr float kReach = 0.05f;
        const glm::vec4 rim{glm::vec3(outline), outline.w * color.w};
        for (int i = 0; i < 8; ++i) {
            const float angle = static_cast<float>(i) * 0.785398f;
            const glm::vec3 shift{kReach * std::cos(angle), kReach * std::sin(angle), 0.f};
            AddTextQuads(batch, font, text, glm::translate(place, shift), rim, scratch);
        }
    }
    AddTextQuads(batch, font, text, place, color, scratch);
}

}  // namespace sw
