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
    bool closed;  // a closed surface: its back faces are never seen
};

// What a pass's meshes are seen from: the camera and the haze far things fade into.
struct MeshView {
    glm::mat4 viewProjection{1.f};
    glm::vec3 camera{0.f};
    glm::vec3 fog{1.f};
};

// Draws meshes with one instanced call per run of draws of the same mesh part, their places and
// colours in a per-instance buffer: a frame's hundred parts cost a handful of draw calls and
// no per-part uniform changes. Also draws a level's static scenery, built once into its own
// buffer, with one call.
class MeshBatch {
public:
    MeshBatch() = default;
    MeshBatch(const MeshBatch&) = delete;
    MeshBatch& operator=(const MeshBatch&) = delete;
    ~MeshBatch();

    // Needs a current GLES 3 context.
    bool Init(const MeshLibrary& library, std::string& error);
    enum class Facing { Both, Front, MirroredFront };
    int first(int mesh) const { return offsets[static_cast<size_t>(mesh)]; }

    // Opaque draws may be drawn in any order: they are grouped by mesh part, nearest first
    // within a group. Blended draws keep the given order (back to front) and only neighbours
    // of the same part share a call.
    void Draw(std::vector<MeshDraw>& draws, bool keepOrder, const MeshView& view);

    // Replaces the static scenery with these world-space triangles (colour in tint). Once a
    // level, not a frame: it allocates.
    void SetScenery(const std::vector<MeshVertex>& vertices);
    // Draws the scenery's vertices [first, first + count).
    void DrawScenery(const MeshView& view, int first, int count);

private:
    static constexpr size_t kRing = 6;
    struct Instances {
        GLuint vbo = 0;
        size_t bytes = 0;
    };

    struct Run {
        int first, count;
        Facing facing;
        size_t from, to;  // instances
    };

    void Use(const MeshView& view);
    void PointInstances(GLuint vbo, size_t firstInstance);

    GLuint program = 0;
    GLint viewProjection = -1;
    GLint camera = -1;
    GLint fogColor = -1;
    GLuint vao = 0;
    GLuint meshVbo = 0;
    GLuint meshIbo = 0;
    GLuint sceneryVao = 0;
    GLuint sceneryVbo = 0;
    GLuint sceneryIbo = 0;
    GLsizei sceneryCount = 0;
    std::vector<int> offsets;
    std::vector<float> instanceData;
    std::vector<Run> runs;
    std::array<Instances, kRing> ring{};
    size_t next = 0;
};

}  // namespace sw
