#pragma once

#include <array>
#include <string>
#include <vector>

#include <GLES3/gl3.h>
#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

namespace sw {

// How a quad's fragment shader fills it.
// Symbol draws one of the shapes of Symbol (symbol_quads.hpp), chosen by where its u range
// starts; Sky is the vertical gradient from the horizon's colour up to a deeper blue.
enum class QuadStyle { Solid, Text, Glow, Disc, Cross, Vignette, Symbol, Sky, Count };

// Flat, blended quads collected over a pass and drawn in the order added, one draw call per run
// of quads of the same style: glyphs, sprites, glows, particles and the UI.
class QuadBatch {
public:
    QuadBatch() = default;
    QuadBatch(const QuadBatch&) = delete;
    QuadBatch& operator=(const QuadBatch&) = delete;
    ~QuadBatch();

    // Needs a current GLES 3 context.
    bool Init(std::string& error);

    // Corners bottom-left, bottom-right, top-right, top-left.
    void Add(const std::array<glm::vec3, 4>& corners, glm::vec2 uvMin, glm::vec2 uvMax,
             const glm::vec4& color, QuadStyle style);
    // An upright rectangle in the z = 0 plane (screen pixels in the UI pass).
    void AddRect(glm::vec2 min, glm::vec2 max, const glm::vec4& color, QuadStyle style,
                 glm::vec2 uvMin = {0.f, 0.f}, glm::vec2 uvMax = {1.f, 1.f});
    // Draws everything added since the last call and starts over.
    void Draw(const glm::mat4& viewProjection, GLuint fontTexture);

private:
    static constexpr int kFloatsPerVertex = 9;

    struct Program {
        GLuint id = 0;
        GLint viewProjection = -1;
        GLint font = -1;
    };
    struct Run {
        QuadStyle style;
        GLint first;  // vertex
    };

    // A pass writes the buffer the previous pass has just drawn from, and a driver must finish
    // drawing before it may overwrite one: a ring of buffers lets each pass of a frame, and of
    // the frame before, keep its own, so an upload never waits for the picture.
    static constexpr size_t kRing = 8;
    struct Buffer {
        GLuint vao = 0;
        GLuint vbo = 0;
        size_t bytes = 0;
    };

    std::vector<float> vertices;
    std::vector<Run> runs;
    std::array<Program, static_cast<size_t>(QuadStyle::Count)> programs{};
    std::array<Buffer, kRing> ring{};
    size_t next = 0;
};

}  // namespace sw
