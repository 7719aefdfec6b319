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
// dozen vertices of a part costs. Also draws a level's static scenery, built once into its own
// buffer, with one call: of the parts in view, only the faces turned to the camera.
class MeshBatch {
public:
    MeshBatch() = default;
    MeshBatch(const MeshBatch&) = delete;
    MeshBatch& operator=(const MeshBatch&) = delete;
    ~MeshBatch();

    // Needs a current GLES 3 context.
    bool Init(const MeshLibrary& library, std::string& error);
    int first(int mesh) const { return offsets[static_cast<size_t>(mesh)]; }

    // Opaque draws are drawn nearest first, so the depth test spares the shading of what they
    // hide; blended draws keep the given order (back to front).
    void Draw(std::vector<MeshDraw>& draws, bool keepOrder, const MeshView& view);

    // Replaces the static scenery with these parts. Once a level, not a frame: it allocates.
    void SetScenery(const std::vector<MeshDraw>& draws);
    // Adds the faces of scenery part `part` (an index into the draws given) that the camera
    // can see to the next DrawScenery.
    void AddSceneryPart(size_t part, const glm::vec3& camera);
    // Draws the scenery parts added since the last call.
    void DrawScenery(const MeshView& view);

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
    Buffers& NextOf(std::array<Buffers, kRing>& buffers, size_t& next) const;

    GLuint program = 0;
    GLint viewProjection = -1;
    GLint camera = -1;
    GLint fogColor = -1;
    std::vector<int> offsets;
    std::vector<IndexedPart> parts;  // in the order of their first
    std::vector<WorldVertex> frameVertices;
    std::vector<GLuint> frameIndices;
    std::array<Buffers, kRing> ring{};
    size_t next = 0;
    // The scenery's vertices stay in one buffer for the level; each frame's faces go to a ring
    // of index buffers that read it.
    GLuint sceneryVertices = 0;
    size_t sceneryVertexBytes = 0;
    std::array<Buffers, kRing> sceneryRing{};
    size_t nextScenery = 0;
    std::vector<glm::vec3> sceneryPositions;
    std::vector<GLuint> sceneryIndices;
    std::vector<size_t> sceneryStarts;  // each part's first index, and one past the last
    std::vector<GLuint> sceneryFrameIndices;
};

}  // namespace sw
