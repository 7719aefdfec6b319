/*
 * Tests the font atlas from loading to laid-out quads, and the baked form that stands in for the
 * font file. The fixture loads the real font before each of its tests; layout tests then measure
 * the quads, and baking tests write the atlas to bytes and read it into a second one. Failed
 * loads, of fonts and of baked bytes alike, must leave the atlas unloaded.
 */
#include "backend/gl/font_atlas.hpp"

#include <cstdio>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "backend/gl/renderer.hpp"

namespace sw {
namespace {

class FontAtlasTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        // A fatal failure here keeps the test body from running with an unloaded font.
        ASSERT_TRUE(font.Load(kFontPath, error)) << error;
    }

    // The bounding box of the laid-out glyphs.
    static std::pair<glm::vec2, glm::vec2> Box(const std::vector<GlyphQuad>& quads) {
        // Starts inside out, so the first quad replaces both corners. Without quads it stays that
        // way, so the count is checked before the box is used.
        glm::vec2 low{1e9f};
        glm::vec2 high{-1e9f};
        for (const GlyphQuad& q : quads) {
            low = glm::min(low, q.min);
            high = glm::max(high, q.max);
        }
        return {low, high};
    }

    FontAtlas font;
};

TEST_F(FontAtlasTest, CentresTextOnTheOrigin) {
    std::vector<GlyphQuad> quads;
    const float width = font.Layout("25", quads);
    ASSERT_EQ(quads.size(), 2u);
    const auto [low, high] = Box(quads);
    // Opposite edges of a centred box cancel out: -0.5 and 0.5 add up to 0.
    EXPECT_NEAR(low.x + high.x, 0.f, 0.05f);
    EXPECT_NEAR(low.y + high.y, 0.f, 0.05f) << "digits stand as tall as capitals";
    EXPECT_GT(width, 0.6f);
    EXPECT_LT(width, 1.6f);
    for (const GlyphQuad& q : quads) {
        EXPECT_GE(q.uvMin.x, 0.f);
        EXPECT_LE(q.uvMax.x, 1.f);
        EXPECT_LT(q.uvMin.y, 1.f);
    }
}

TEST_F(FontAtlasTest, LaysOutLinesAndReplacesWhatItLacks) {
    std::vector<GlyphQuad> one;
    std::vector<GlyphQuad> two;
    font.Layout("A", one);
    font.Layout("A\nA", two);
    ASSERT_EQ(two.size(), 2u);
    EXPECT_NEAR(two[0].min.y - two[1].min.y, 1.1f, 1e-4f) << "a line height apart";
    // If a lone A has its bottom at -0.35, the two lines have theirs at 0.2 and -0.9: 1.1 apart,
    // and adding up to twice -0.35.
    EXPECT_NEAR(two[0].min.y + two[1].min.y, 2.f * one[0].min.y, 1e-4f) << "centred as a block";

    std::vector<GlyphQuad> spaces;
    EXPECT_GT(font.Layout("   ", spaces), 0.f);
    EXPECT_TRUE(spaces.empty()) << "spaces take room but draw nothing";

    std::vector<GlyphQuad> odd;
    std::vector<GlyphQuad> question;
    // A control character and a lone byte above ASCII: each must become one question mark, not
    // vanish or merge.
    font.Layout("\x01\xe9", odd);
    font.Layout("??", question);
    ASSERT_EQ(odd.size(), 2u);
    EXPECT_EQ(odd[1].uvMin, question[1].uvMin);
}

TEST(FontAtlasLoadTest, SaysWhyAFontWillNotLoad) {
    const std::string notAFont = ::testing::TempDir() + "not_a_font.ttf";
    std::FILE* file = std::fopen(notAFont.c_str(), "wb");
    ASSERT_NE(file, nullptr);
    // The file opens but holds no font, which leads to the second error message rather than the
    // first.
    std::fputs("hello", file);
    std::fclose(file);
    struct Case {
        std::string path;
        std::string error;
    };
    const Case cases[] = {
        {"/nonexistent/font.ttf", "cannot open font '/nonexistent/font.ttf'"},
        {notAFont, "'" + notAFont + "' is not a TrueType font"},
    };
    for (const Case& c : cases) {
        FontAtlas font;
        std::string error;
        EXPECT_FALSE(font.Load(c.path, error));
        EXPECT_EQ(error, c.error);
        EXPECT_FALSE(font.loaded());
        std::vector<GlyphQuad> quads;
        // Layout may be called after a failed load: it returns width 0 and adds no quads.
        EXPECT_EQ(font.Layout("text", quads), 0.f);
        EXPECT_TRUE(quads.empty());
    }
}

}  // namespace
}  // namespace sw

namespace sw {
namespace {

// Compares floats exactly, since a baked atlas has to restore the same values and not just close
// ones. The size check comes first to keep the indexing of b in range.
bool SameQuads(const std::vector<GlyphQuad>& a, const std::vector<GlyphQuad>& b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (size_t i = 0; i < a.size(); ++i) {
        if (a[i].min != b[i].min || a[i].max != b[i].max || a[i].uvMin != b[i].uvMin ||
            a[i].uvMax != b[i].uvMax) {
            return false;
        }
    }
    return true;
}

TEST_F(FontAtlasTest, ABakedAtlasReadsBackAsTheSameAtlas) {
    const std::vector<unsigned char> baked = font.Bake();
    // Only the rows the glyphs use are kept.
    EXPECT_LT(baked.size(), font.image().size());
    FontAtlas copy;
    ASSERT_TRUE(copy.LoadBaked(baked));
    // Whole images are compared, so loading must also restore the rows that baking left out.
    EXPECT_EQ(copy.image(), font.image());
    std::vector<GlyphQuad> original;
    std::vector<GlyphQuad> read;
    EXPECT_EQ(font.Layout("Level 12\nCut the wires!", original),
              copy.Layout("Level 12\nCut the wires!", read));
    EXPECT_TRUE(SameQuads(original, read));
}

// Each case spoils a good atlas in one way or offers nothing at all. The longer one shows that the
// length must match exactly; having enough bytes is not sufficient.
TEST_F(FontAtlasTest, DamagedBakedBytesAreRefused) {
    const std::vector<unsigned char> baked = font.Bake();
    struct Case {
        const char* what;
        std::vector<unsigned char> bytes;
    };
    std::vector<unsigned char> wrongMagic = baked;
    wrongMagic[0] = 'X';
    std::vector<unsigned char> longer = baked;
    longer.push_back(0);
    const Case cases[] = {
        {"empty", {}},
        {"cut short", {baked.begin(), baked.begin() + static_cast<ptrdiff_t>(baked.size() / 2)}},
        {"one byte too many", longer},
        {"not an atlas", wrongMagic},
    };
    for (const Case& c : cases) {
        // A fresh atlas for each case, so loaded() can only reflect the bytes just refused.
        FontAtlas atlas;
        EXPECT_FALSE(atlas.LoadBaked(c.bytes)) << c.what;
        EXPECT_FALSE(atlas.loaded()) << c.what;
    }
}

}  // namespace
}  // namespace sw
