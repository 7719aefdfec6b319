#pragma once

#include <array>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec2.hpp>

namespace sw {

// One glyph of laid-out text: where it goes and where it is in the atlas picture.
struct GlyphQuad {
    glm::vec2 min;
    glm::vec2 max;
    glm::vec2 uvMin;
    glm::vec2 uvMax;
};

// Printable ASCII of one TrueType font, baked into a single-channel picture at start. Text is
// laid out in line heights (the font's ascent to descent): text of size 1 has lines 1 apart.
class FontAtlas {
public:
    static constexpr int kWidth = 512;
    static constexpr int kHeight = 512;

    // False with a one-line reason when the file is missing or not a font.
    bool Load(const std::string& path, std::string& error);
    // The loaded atlas as bytes, so that a build step can bake it once and a build without
    // the font file can read it back; LoadBaked is false when the bytes are not such an atlas.
    std::vector<unsigned char> Bake() const;
    bool LoadBaked(std::span<const unsigned char> bytes);
    bool loaded() const { return !pixels.empty(); }
    const std::vector<unsigned char>& image() const { return pixels; }

    // Lays the text out centred on the origin: each line centred across, and the capital
    // letters of the block centred up and down. Characters the atlas lacks show as '?'.
    // Appends to out and returns the block's width.
    float Layout(std::string_view text, std::vector<GlyphQuad>& out) const;

private:
    struct Glyph {
        glm::vec2 offset;  // from the pen on the baseline to the top-left corner
        glm::vec2 size;
        glm::vec2 uvMin;
        glm::vec2 uvMax;
        float advance;
    };
    static constexpr int kFirst = 32;
    static constexpr int kCount = 95;

    const Glyph& GlyphFor(char c) const;
    float LineWidth(std::string_view line) const;

    std::vector<unsigned char> pixels;
    std::array<Glyph, kCount> glyphs{};
    float capHeight = 0.7f;
};

}  // namespace sw
