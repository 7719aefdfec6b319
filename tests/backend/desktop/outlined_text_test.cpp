// Outlined glyphs as the quad batch draws them: the rim all round at the outline's reach, and
// nothing of a glyph's neighbours in the atlas inside its grown quad.

#include <GLES3/gl3.h>

#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <glm/gtc/matrix_transform.hpp>

#include "backend/desktop/gl_context.hpp"
#include "backend/desktop/window.hpp"
#include "backend/gl/font_atlas.hpp"
#include "backend/gl/quad_batch.hpp"
#include "backend/gl/renderer.hpp"
#include "backend/gl/text_quads.hpp"
#include "test_environment.hpp"

namespace sw {
namespace {

// Pixels per line height: the rim, a twentieth of a line, is then ten pixels wide.
constexpr float kSize = 200.f;
constexpr float kReach = 0.05f * kSize;
const glm::vec4 kFill{1.f, 0.f, 0.f, 1.f};
const glm::vec4 kOutline{0.f, 0.f, 1.f, 1.f};

class OutlinedTextTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!testing::EnsureDisplay()) {
            GTEST_SKIP() << "no X display, and Xvfb would not start";
        }
        std::string error;
        ASSERT_TRUE(window.Open(Window::kDefaultWidth, Window::kDefaultHeight, context, error))
            << error;
        ASSERT_TRUE(font.Load(kFontPath, error)) << error;
        ASSERT_TRUE(batch.emplace().Init(error)) << error;
        texture = UploadFontTexture(font);
    }
    void TearDown() override {
        glDeleteTextures(1, &texture);
        batch.reset();
    }

    // Draws one character, outlined, on black in the middle of the window; returns its glyph's
    // box in pixels and leaves the picture in `pixels`.
    std::pair<glm::vec2, glm::vec2> Draw(char c) {
        size = window.framebufferSize();
        glViewport(0, 0, size.x, size.y);
        glClearColor(0.f, 0.f, 0.f, 1.f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glDisable(GL_DEPTH_TEST);
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        const glm::vec2 centre = glm::vec2(size) * 0.5f;
        const glm::mat4 place = glm::scale(glm::translate(glm::mat4(1.f), glm::vec3(centre, 0.f)),
                                           glm::vec3(kSize, kSize, 1.f));
        const std::string text(1, c);
        AddOutlinedTextQuads(*batch, font, text, place, kFill, kOutline, glyphs);
        batch->Draw(glm::ortho(0.f, static_cast<float>(size.x), 0.f, static_cast<float>(size.y)),
                    texture);
        glFinish();
        pixels.assign(static_cast<size_t>(size.x * size.y) * 4, 0);
        glReadPixels(0, 0, size.x, size.y, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
        glyphs.clear();
        font.Layout(text, glyphs);
        return {centre + glyphs[0].min * kSize, centre + glyphs[0].max * kSize};
    }

    const unsigned char* At(int x, int y) const {
        return &pixels[(static_cast<size_t>(y) * size.x + x) * 4];
    }

    // Pixels lit farther than `margin` from the box, counted, and those of the fill colour.
    std::pair<int, int> LitOutside(glm::vec2 min, glm::vec2 max, float margin) const {
        int lit = 0;
        int fill = 0;
        for (int y = 0; y < size.y; ++y) {
            for (int x = 0; x < size.x; ++x) {
                const glm::vec2 p{x + 0.5f, y + 0.5f};
                if (glm::all(glm::greaterThan(p, min - margin)) &&
                    glm::all(glm::lessThan(p, max + margin))) {
                    continue;
                }
                const unsigned char* c = At(x, y);
                lit += c[0] > 24 || c[2] > 24 ? 1 : 0;
                fill += c[0] > 24 ? 1 : 0;
            }
        }
        return {lit, fill};
    }

    Window window;
    GlContext context;
    FontAtlas font;
    std::optional<QuadBatch> batch;
    GLuint texture = 0;
    std::vector<GlyphQuad> glyphs;
    glm::ivec2 size{};
    std::vector<unsigned char> pixels;
};

TEST_F(OutlinedTextTest, RimsEveryGlyphAtTheReachAndNothingOfItsNeighboursShows) {
    // Narrow, wide, descending and dense glyphs, each of them somewhere else in the atlas.
    for (const char c : std::string("I|Wg#@j.")) {
        SCOPED_TRACE(std::string("glyph '") + c + "'");
        const auto [min, max] = Draw(c);
        // The glyph's own colour stays inside its box, the rim within its reach of it: a
        // neighbour read through the grown quad would show beyond.
        const auto [lit, fill] = LitOutside(min, max, 1.5f);
        EXPECT_EQ(fill, 0);
        EXPECT_EQ(LitOutside(min, max, kReach + 1.5f).first, 0);
        EXPECT_GT(lit, 0);
    }
    // An upright bar is rimmed on both sides and at both ends at half the reach from it.
    const auto [min, max] = Draw('I');
    const glm::vec2 mid = (min + max) * 0.5f;
    for (const glm::vec2 p :
         {glm::vec2(min.x - kReach * 0.5f, mid.y), glm::vec2(max.x + kReach * 0.5f, mid.y),
          glm::vec2(mid.x, min.y - kReach * 0.5f), glm::vec2(mid.x, max.y + kReach * 0.5f)}) {
        const unsigned char* c = At(static_cast<int>(p.x), static_cast<int>(p.y));
        EXPECT_GT(c[2], 200) << "at " << p.x << ", " << p.y;
        EXPECT_LT(c[0], 24) << "at " << p.x << ", " << p.y;
    }
    const unsigned char* inside = At(static_cast<int>(mid.x), static_cast<int>(mid.y));
    EXPECT_GT(inside[0], 200);
    EXPECT_LT(inside[2], 24);
}

}  // namespace
}  // namespace sw
