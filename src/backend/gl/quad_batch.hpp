#pragma once

#include <array>
#include <string>
#include <vector>

#include <GLES3/gl3.h>
#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "backend/gl/quad_runs.hpp"

namespace sw {

class ProgramCache;

// How a quad's fragment shader fills it.
// Symbol draws one of the shapes of Symbol (symbol_quads.hpp), chosen by where its u range
// starts; Sky is the vertical gradient from the horizon's colour up to a deeper blue;
// OutlinedText is a glyph with its rim, added by AddOutlinedGlyph only.
enum class QuadStyle { Solid, Text, Glow, Disc, Cross, Vignette, Symbol, Sky, OutlinedText, Count };

// Flat, blended quads collected over a pass and drawn as if in the order added, one draw call per
// run of quads of the same style (see QuadRuns): glyphs, sprites, glows, particles and the UI.
class QuadBatch {
public:
    QuadBatch() = default;
    QuadBatch(const QuadBatch&) = delete;
    QuadBatch& operator=(const QuadBatch&) = delete;
    ~QuadBatch();

    // Needs a current GLES 3 context. A batch given `programsOf` draws with that batch's shader
    // programs, which must outlive it, instead of building its own: each program built costs
    // the start of a window. Programs built come from the cache where it holds them.
    bool Init(std::string& error, QuadBatch* programsOf = nullptr,
              ProgramCache* programCache = nullptr);

    // Corners bottom-left, bottom-right, top-right, top-left.
    void Add(const std::array<glm::vec3, 4>& corners, glm::vec2 uvMin, glm::vec2 uvMax,
             const glm::vec4& color, QuadStyle style);
    // An upright rectangle in the z = 0 plane (screen pixels in the UI pass).
    void AddRect(glm::vec2 min, glm::vec2 max, const glm::vec4& color, QuadStyle style,
                 glm::vec2 uvMin = {0.f, 0.f}, glm::vec2 uvMax = {1.f, 1.f});
    // A glyph whose rim of the outline colour is worked out per pixel, so that an outlined glyph
    // costs one quad and not one per copy. The corners and uv range are the glyph's grown by the
    // rim on every side; `cellMin`..`cellMax` is the glyph's own part of the atlas, the only part
    // read, and `reach` the rim's width in atlas uv.
    void AddOutlinedGlyph(const std::array<glm::vec3, 4>& corners, glm::vec2 uvMin, glm::vec2 uvMax,
                          glm::vec2 cellMin, glm::vec2 cellMax, glm::vec2 reach,
                          const glm::vec4& color, const glm::vec4& outline);
    // Draws everything added since the last call and starts over.
    void Draw(const glm::mat4& viewProjection, GLuint fontTexture);

private:
    static constexpr int kFloatsPerVertex = 9;
    // The rim's cell, reach and colour ride along only with outlined glyphs, so the other
    // styles keep their lean vertices.
    static constexpr int kFloatsPerOutlinedVertex = kFloatsPerVertex + 10;

    struct Program {
        GLuint id = 0;
        GLint viewProjection = -1;
        // What the program was last given, by either batch drawing with it.
        glm::mat4 viewProjectionGiven{1.f};
        bool given = false;
    };
    using Programs = std::array<Program, static_cast<size_t>(QuadStyle::Count)>;
    struct Quad {
        QuadStyle style;
        int at;  // its first float in the stream of its style
    };

    // A pass writes the buffer the previous pass has just drawn from, and a driver must finish
    // drawing before it may overwrite one: a ring of buffers lets each pass of a frame, and of
    // the frame before, keep its own, so an upload never waits for the picture.
    static constexpr size_t kRing = 8;
    struct Stream {
        GLuint vao = 0;
        GLuint vbo = 0;
        size_t bytes = 0;
    };
    struct Buffer {
        Stream plain;
        Stream outlined;
    };

    bool BuildPrograms(std::string& error, ProgramCache* cache);
    void MakeBuffers();
    void Append(QuadStyle style);
    // Where a quad's corners land through viewProjection, grown by margin.
    ScreenBox BoxOf(const Quad& quad, const glm::mat4& viewProjection, glm::vec2 margin) const;
    // The quads' vertices in the order of their runs, and each run's first vertex.
    void Order();
    static void Upload(Stream& stream, const std::vector<float>& data);
    // Makes the shared index buffer hold the two triangles of at least quadCount quads.
    void ShareIndices(size_t quadCount);

    std::vector<float> vertices;
    std::vector<float> outlinedVertices;
    std::vector<Quad> quads;
    QuadRuns runs;
    std::vector<float> orderedVertices;
    std::vector<float> orderedOutlinedVertices;
    std::vector<GLint> runStarts;
    Programs ownPrograms{};
    Programs* programs = &ownPrograms;
    std::array<Buffer, kRing> ring{};
    // Quad k's triangles are corners 4k + (0, 1, 2) and 4k + (0, 2, 3) of any stream.
    GLuint indexBuffer = 0;
    size_t indexedQuads = 0;
    std::vector<GLuint> indices;
    size_t next = 0;
};

}  // namespace sw
