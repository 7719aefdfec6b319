#include "backend/gl/text_quads.hpp"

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

}  // namespace sw
