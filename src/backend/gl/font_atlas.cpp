/*
 * Bakes a range of a font's characters into one bitmap and lays out text as quads that point into
 * it. Load converts stb_truetype's pixel measures into fractions of the line height, so a layout
 * can be scaled to any text size. Layout then centres a block of lines on the origin, with y up.
 * It takes its advances from GlyphFor, as LineWidth does, so the measured width and the pen's path
 * agree.
 */
#include "backend/gl/font_atlas.hpp"

#include <algorithm>
#include <fstream>
#include <iterator>

#include <stb_truetype.h>

namespace sw {
namespace {

// Pixels per line height in the atlas: sharp enough for the largest text on a phone-sized
// window, small enough for all glyphs to fit.
constexpr float kBakeSize = 64.f;
constexpr float kLineSpacing = 1.1f;

}  // namespace

bool FontAtlas::Load(const std::string& path, std::string& error) {
    // Emptied first and filled only at the very end, so a failed load does not leave an earlier
    // font's bitmap behind.
    pixels.clear();
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        error = "cannot open font '" + path + "'";
        return false;
    }
    const std::vector<unsigned char> data{std::istreambuf_iterator<char>(file),
                                          std::istreambuf_iterator<char>()};
    // The smallest font file is far longer than its table directory's header.
    constexpr size_t kHeaderSize = 12;
    stbtt_fontinfo font;
    // The size is tested first because stb_truetype is not told how long the data is and reads the
    // header regardless.
    if (data.size() < kHeaderSize || stbtt_GetFontOffsetForIndex(data.data(), 0) < 0 ||
        !stbtt_InitFont(&font, data.data(), stbtt_GetFontOffsetForIndex(data.data(), 0))) {
        error = "'" + path + "' is not a TrueType font";
        return false;
    }
    std::vector<unsigned char> baked(static_cast<size_t>(kWidth) * kHeight);
    std::array<stbtt_bakedchar, kCount> chars{};
    // A positive result is the first unused row; zero or less means that not all characters
    // fitted.
    if (stbtt_BakeFontBitmap(data.data(), 0, kBakeSize, baked.data(), kWidth, kHeight, kFirst,
                             kCount, chars.data()) <= 0) {
        error = "the glyphs of '" + path + "' do not fit the atlas";
        return false;
    }
    const float scale = stbtt_ScaleForPixelHeight(&font, kBakeSize);
    int x0 = 0;
    int y0 = 0;
    int x1 = 0;
    int y1 = 0;
    // The top of an H above the baseline, from font units to a fraction of the line height. A font
    // without an H leaves capHeight as it was.
    if (stbtt_GetCodepointBox(&font, 'H', &x0, &y0, &x1, &y1)) {
        capHeight = static_cast<float>(y1) * scale / kBakeSize;
    }
    for (int i = 0; i < kCount; ++i) {
        const stbtt_bakedchar& c = chars[i];
        // Offsets, sizes and advances are divided by the bake size, so 32 pixels become 0.5, while
        // texture coordinates are divided by the atlas size.
        glyphs[i] = {{c.xoff / kBakeSize, c.yoff / kBakeSize},
                     {static_cast<float>(c.x1 - c.x0) / kBakeSize,
                      static_cast<float>(c.y1 - c.y0) / kBakeSize},
                     {static_cast<float>(c.x0) / kWidth, static_cast<float>(c.y0) / kHeight},
                     {static_cast<float>(c.x1) / kWidth, static_cast<float>(c.y1) / kHeight},
                     c.xadvance / kBakeSize};
    }
    pixels = std::move(baked);
    return true;
}

const FontAtlas::Glyph& FontAtlas::GlyphFor(char c) const {
    // Through unsigned char, as a plain char may be negative for bytes above 127. Characters
    // outside the baked range show as '?', which must itself lie in it.
    const int index = static_cast<unsigned char>(c) - kFirst;
    return glyphs[index >= 0 && index < kCount ? index : '?' - kFirst];
}

float FontAtlas::LineWidth(std::string_view line) const {
    float width = 0.f;
    for (char c : line) {
        width += GlyphFor(c).advance;
    }
    return width;
}

// Adds to out without clearing it and returns the width of the widest line, in line heights.
float FontAtlas::Layout(std::string_view text, std::vector<GlyphQuad>& out) const {
    if (!loaded()) {
        return 0.f;
    }
    // With two lines and capitals 0.7 high the first baseline is 0.5 × (1.1 - 0.7) = 0.2 and the
    // second -0.9, so the capitals reach from 0.9 down to -0.9.
    int lineCount = 1;
    for (char c : text) {
        lineCount += c == '\n' ? 1 : 0;
    }
    // The first baseline, so that the capitals of the whole block sit around y = 0.
    float baseline = 0.5f * (static_cast<float>(lineCount - 1) * kLineSpacing - capHeight);
    float widest = 0.f;
    size_t start = 0;
    // With <= an empty text or a final line break still gets its empty line; start then becomes
    // size + 1 and ends the loop.
    while (start <= text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string_view::npos) {
            end = text.size();
        }
        const std::string_view line = text.substr(start, end - start);
        const float width = LineWidth(line);
        widest = std::max(widest, width);
        float pen = -0.5f * width;
        for (char c : line) {
            const Glyph& g = GlyphFor(c);
            // A character with no bitmap, such as a space, moves the pen but needs no quad.
            if (g.size.x <= 0.f) {
                pen += g.advance;
                continue;
            }
            // The atlas runs top-down; the layout runs bottom-up.
            const glm::vec2 topLeft{pen + g.offset.x, baseline - g.offset.y};
            // The lower corner takes the larger v, the glyph's bottom edge in the atlas, so the
            // text stands upright.
            out.push_back({{topLeft.x, topLeft.y - g.size.y},
                           {topLeft.x + g.size.x, topLeft.y},
                           {g.uvMin.x, g.uvMax.y},
                           {g.uvMax.x, g.uvMin.y}});
            pen += g.advance;
        }
        baseline -= kLineSpacing;
        start = end + 1;
    }
    return widest;
}

}  // namespace sw
