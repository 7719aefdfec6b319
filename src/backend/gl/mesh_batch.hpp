#pragma once

#include <array>
#include <string>
#include <vector>

#include <GLES3/gl3.h>
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "backend/gl/mesh_library.hpp"

namespace sw {

class ProgramCache;

// One mesh part to draw: a range of the shared vertex buffer, where and in what colour.
struct MeshDraw {
    int first;
    int count;
    glm::mat4 model;
    glm::vec4 color;
    float distance;  // from the camera, to sort blended draws back to front
    bool stripes;
};

// Whether the triangle a, b, c (counter-clockwise seen from its front) can cover a pixel seen
// from camera, or from either side without one: not when it has no area, nor when it is turned
// away by more than a sliver (the driver's own test decides those).
bool TriangleShows(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c,
                   const glm::vec3* camera);

// What a pass's meshes are seen from: the camera and the haze far things fade into.
struct MeshView {
    glm::mat4 viewProjection{1.f};
    glm::vec3 camera{0.f};
    glm::vec3 fog{1.f};
};

// Draws a pass's mesh parts with one indexed call: each part's vertices are moved to the world
// on the CPU into a buffer of the pass. The software renderer this game is measured on pays
// several microseconds for every draw call and every instance, far more than moving the few
// dozen vertices of a part costs. A level's static scenery is moved to the world once; a frame
// copies the parts of it in view into the opaque pass, with only their faces turned to the
// camera.
class MeshBatch {
public:
    // Stores each part of the library's meshes with its distinct vertices once: no GL, so it
    // may be done on another thread while the context is being made.
    explicit MeshBatch(const MeshLibrary& library);
    MeshBatch(const MeshBatch&) = delete;
    MeshBatch& operator=(const MeshBatch&) = delete;
    ~MeshBatch();

    // Needs a current GLES 3 context; the program comes from the cache where it holds it.
    bool Init(std::string& error, ProgramCache* programs = nullptr);
    int first(int mesh) const { return offsets[static_cast<size_t>(mesh)]; }

    // Opaque draws are drawn nearest first, so the depth test spares the shading of what they
    // hide; blended draws keep the given order (back to front).
    void Draw(std::vector<MeshDraw>& draws, bool keepOrder, const MeshView& view);

    // Replaces the static scenery with these parts. Once a level, not a frame: it allocates.
    void SetScenery(const std::vector<MeshDraw>& draws);
    // Adds scenery part `part` (an index into the draws given) to the next Draw, drawn after
    // that Draw's own parts.
    void AddSceneryPart(size_t part);

    // What the shader reads of a vertex, in the world.
    struct WorldVertex {
        glm::vec3 position;
        glm::vec3 normal;
        glm::vec4 color;
        float stripes;
    };

private:
    static constexpr size_t kRing = 6;
    // A mesh part with each distinct vertex stored once.
    struct IndexedPart {
        int first = 0;  // where the part starts in the meshes' triangle list
        std::vector<MeshVertex> vertices;
        std::vector<GLuint> indices;
        bool closed = true;
    };
    struct Buffers {
        GLuint vao = 0;
        GLuint vbo = 0;
        GLuint ibo = 0;
        size_t vertexBytes = 0;
        size_t indexBytes = 0;
    };

    const IndexedPart* PartAt(int first) const;
    // Moves a part to the world; seen from camera, its faces turned away are left out.
    void Append(const MeshDraw& draw, const glm::vec3* camera);
    void Use(const MeshView& view);
    void Submit(Buffers& buffers, const std::vector<WorldVertex>& vertices,
                const std::vector<GLuint>& indices);
    // Gives the vertices of a part (vertexCount of them) that the frame's indices from
    // firstIndex on use their places at the end of the frame's vertices, in their order, and
    // makes the indices point there; remap holds each vertex's place, or kUnused. The driver
    // would shade every vertex of the range it is given, used or not.
    void NumberUsedVertices(size_t vertexCount, size_t firstIndex);
    // Copies a scenery part into the frame; seen from camera, its faces turned away are left out.
    void AppendScenery(size_t part, const glm::vec3& camera);

    GLuint program = 0;
    GLint viewProjection = -1;
    GLint camera = -1;
    GLint fogColor = -1;
    MeshView viewGiven;  // what the program was last given
    bool given = false;
    std::vector<int> offsets;
    std::vector<IndexedPart> parts;  // in the order of their first
    std::vector<WorldVertex> frameVertices;
    std::vector<GLuint> frameIndices;
    static constexpr GLuint kUnused = ~GLuint{0};
    std::vector<glm::vec3> placed;  // a part's vertices in the world, for Append
    std::vector<GLuint> remap;      // for NumberUsedVertices
    std::array<Buffers, kRing> ring{};
    size_t next = 0;
    // The level's scenery in the world, each part's indices counted from its first vertex.
    struct SceneryPart {
        size_t firstVertex;
        size_t vertexCount;
        size_t firstIndex;
        size_t indexCount;
    };
    std::vector<WorldVertex> sceneryVertices;
    std::vector<GLuint> sceneryIndices;
    std::vector<SceneryPart> sceneryParts;
    std::vector<size_t> sceneryQueued;
};

}  // namespace sw
