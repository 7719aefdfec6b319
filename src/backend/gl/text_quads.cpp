/*
 * Puts the font atlas on the GPU and turns text into textured quads. The font lays a text out as
 * glyph boxes in line-height units, the place matrix carries their corners into the batch's space,
 * and the batch collects the quads. The outlined variant enlarges each box to make room for the
 * rim.
 */
#include "backend/gl/text_quads.hpp"

#include <glm/common.hpp>

namespace sw {

GLuint UploadFontTexture(const FontAtlas& font) {
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    // Rows are packed one byte per pixel; the default alignment of 4 would misread widths that are
    // not a multiple of four.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, FontAtlas::kWidth, FontAtlas::kHeight, 0, GL_RED,
                 GL_UNSIGNED_BYTE, font.image().data());
    // The default minifying filter needs mipmaps, and only level 0 is uploaded.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    return texture;
}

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
    if (outline.w <= 0.f) {
        AddTextQuads(batch, font, text, place, color, scratch);
        return;
    }
    // A rim a twentieth of a line wide, fading with the text.
    constexpr float kReach = 0.05f;
    // An outline alpha of 0.8 on text at 0.5 gives a rim of 0.4.
    const glm::vec4 rim{glm::vec3(outline), outline.w * color.w};
    scratch.clear();
    font.Layout(text, scratch);
    const auto at = [&](float x, float y) { return glm::vec3(place * glm::vec4(x, y, 0.f, 1.f)); };
    for (const GlyphQuad& g : scratch) {
        // The atlas runs top-down, so v may fall as y rises: the grown uv keeps that sign and
        // the cell and reach drop it.
        const glm::vec2 uvPerUnit = (g.uvMax - g.uvMin) / glm::max(g.max - g.min, 1e-6f);
        // Box and uv grow by the same reach, so the glyph itself keeps its size and place. A box
        // 0.5 high with v from 0.30 to 0.20 has -0.2 v per unit: v grows to 0.31 and 0.19, while
        // the cell stays 0.20 to 0.30 and the reach is 0.01.
        const glm::vec2 min = g.min - kReach;
        const glm::vec2 max = g.max + kReach;
        batch.AddOutlinedGlyph(
            {at(min.x, min.y), at(max.x, min.y), at(max.x, max.y), at(min.x, max.y)},
            g.uvMin - uvPerUnit * kReach, g.uvMax + uvPerUnit * kReach, glm::min(g.uvMin, g.uvMax),
            glm::max(g.uvMin, g.uvMax), glm::abs(uvPerUnit) * kReach, color, rim);
    }
}

}  // namespace sw
