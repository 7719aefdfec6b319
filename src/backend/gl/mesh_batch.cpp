#include "backend/gl/mesh_batch.hpp"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <unordered_map>

#include <glm/gtc/matrix_inverse.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "backend/gl/gl_program.hpp"

namespace sw {
namespace {

// Soft toon shading: the sun's light comes in two soft steps, the sky and the ground light the
// rest from above and below, and a rim light from behind outlines every shape against the
// track. Lit per pixel, so rounded meshes shade smoothly. Fog fades far things into the sky's
// haze.
const char* const kVertexShader = R"(#version 300 es
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aColor;
layout(location = 3) in float aStripes;
uniform mat4 uViewProjection;
uniform vec3 uCamera;
out vec4 vColor;
// The normal, and in w the band of the track's stripes: the software renderer sets up every
// output of a triangle four floats at a time, so the band rides with the normal.
out vec4 vNormalBand;
out vec3 vToCamera;
void main() {
    vColor = aColor;
    // Below zero no stripes: the band is only used on the track.
    vNormalBand = vec4(aNormal, aStripes > 0.5 ? aPosition.z * 0.25 : -1.0);
    vToCamera = uCamera - aPosition;
    gl_Position = uViewProjection * vec4(aPosition, 1.0);
}
)";

const char* const kFragmentShader = R"(#version 300 es
precision highp float;
in vec4 vColor;
in vec4 vNormalBand;
in vec3 vToCamera;
uniform vec3 uFogColor;
out vec4 outColor;
const vec3 kSun = vec3(-0.3292, 0.7682, -0.7133);
const vec3 kSunColor = vec3(1.0, 0.97, 0.9);
const vec3 kSkyLight = vec3(0.48, 0.5, 0.56);
const vec3 kGroundLight = vec3(0.36, 0.33, 0.34);
const vec3 kRimColor = vec3(1.0, 0.97, 0.9);
const float kFogStart = 45.0;
const float kFogEnd = 160.0;
void main() {
    float distance = length(vToCamera);
    vec3 v = vToCamera / distance;
    vec3 n = normalize(vNormalBand.xyz);
    // Open shapes are drawn from both sides: light the side the camera sees.
    if (dot(n, v) < 0.0) {
        n = -n;
    }
    // Two soft steps: lit, and fully lit where the surface turns to the sun.
    float facing = dot(n, kSun);
    float sun = 0.25 * smoothstep(0.0, 0.12, facing) + 0.25 * smoothstep(0.55, 0.67, facing);
    vec3 ambient = mix(kGroundLight, kSkyLight, n.y * 0.5 + 0.5);
    // No rim on what faces up: the track and the ground would only wash out in the distance.
    float rim = pow(1.0 - max(dot(n, v), 0.0), 3.0) * 0.35 * (1.0 - max(n.y, 0.0));
    // The rim takes the surface's own colour, so a dark body stays dark inside its outline.
    vec3 lit = vColor.rgb * (ambient + sun * kSunColor + rim * kRimColor);
    if (vNormalBand.w >= 0.0) {
        lit *= mix(0.92, 1.0, step(0.5, fract(vNormalBand.w)));
    }
    float fog = clamp((distance - kFogStart) / (kFogEnd - kFogStart), 0.0, 1.0);
    outColor = vec4(mix(lit, uFogColor, fog), vColor.a);
}
)";

// Meshes wind counter-clockwise seen from outside, but the camera's left-handed projection
// mirrors the picture: on screen a front face turns clockwise.
constexpr GLenum kFront = GL_CW;
// The cosine between a face and the way to the camera below which the face is surely turned
// away, whatever the rounding of the driver's own test.
constexpr float kEdgeOn = 1e-3f;

// The same triangles with each distinct vertex stored once.
void Index(const MeshVertex* triangles, size_t count, std::vector<MeshVertex>& unique,
           std::vector<GLuint>& indices) {
    // Vertices count as the same only when all nine floats match bit for bit, so corners that
    // share a position but differ in normal or tint stay apart. The hash reads the same bytes as
    // the comparison, as equal keys must hash alike.
    struct Hash {
        size_t operator()(const MeshVertex& v) const {
            uint32_t words[9];
            std::memcpy(words, &v, sizeof words);
            uint64_t hash = 1469598103934665603ull;
            for (uint32_t w : words) {
                hash = (hash ^ w) * 1099511628211ull;
            }
            return static_cast<size_t>(hash);
        }
    };
    struct Same {
        bool operator()(const MeshVertex& a, const MeshVertex& b) const {
            return std::memcmp(&a, &b, sizeof(MeshVertex)) == 0;
        }
    };
    // Padding would bring stray bytes into the comparison, and a tenth float would be left out of
    // the hash.
    static_assert(sizeof(MeshVertex) == 9 * sizeof(float));
    std::unordered_map<MeshVertex, GLuint, Hash, Same> seen;
    unique.clear();
    indices.clear();
    for (size_t i = 0; i < count; ++i) {
        // The next free index is stored only if the vertex is new; otherwise the earlier entry
        // comes back. Corners A B C C B D give indices 0 1 2 2 1 3 and four stored vertices.
        const auto [at, added] = seen.try_emplace(triangles[i], static_cast<GLuint>(unique.size()));
        if (added) {
            unique.push_back(triangles[i]);
        }
        indices.push_back(at->second);
    }
}

// Records the vertex layout and the index buffer in the vertex array once, so a draw only has to
// bind that. The order of the attributes must match locations 0 to 3 in the vertex shader.
void MakeBuffers(GLuint& vao, GLuint& vbo, GLuint& ibo) {
    using V = MeshBatch::WorldVertex;
    glGenVertexArrays(1, &vao);
    glGenBuffers(1, &vbo);
    glGenBuffers(1, &ibo);
    glBindVertexArray(vao);
    glBindBuffer(GL_ARRAY_BUFFER, vbo);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo);
    const struct {
        int size;
        size_t offset;
    } attributes[] = {{3, offsetof(V, position)},
                      {3, offsetof(V, normal)},
                      {4, offsetof(V, color)},
                      {1, offsetof(V, stripes)}};
    for (GLuint i = 0; i < 4; ++i) {
        glEnableVertexAttribArray(i);
        glVertexAttribPointer(i, attributes[i].size, GL_FLOAT, GL_FALSE, sizeof(V),
                              reinterpret_cast<const void*>(attributes[i].offset));
    }
    glBindVertexArray(0);
}

// Grown in doublings and refilled in place, so a steady frame reallocates nothing.
void Fill(GLenum target, size_t bytes, const void* data, size_t& capacity) {
    if (bytes > capacity) {
        // A capacity of 1000 asked for 1200 becomes 2000; asked for 5000 it becomes 5000. The old
        // contents are lost, which does no harm as the whole range in use is written below.
        capacity = std::max(bytes, capacity * 2);
        glBufferData(target, static_cast<GLsizeiptr>(capacity), nullptr, GL_DYNAMIC_DRAW);
    }
    glBufferSubData(target, 0, static_cast<GLsizeiptr>(bytes), data);
}

void CullBackFaces() {
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glFrontFace(kFront);
}

}  // namespace

bool TriangleShows(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c,
                   const glm::vec3* camera) {
    // The cross product points out of the front, and area holds its squared length. For corners
    // (0,0,0), (1,0,0), (0,1,0) it is (0,0,1): a camera at z 5 gives facing 5 and the triangle
    // shows, while one at z -5 gives -5, and 25 is far above the limit of 0.000025. Comparing
    // squares spares the square roots.
    const glm::vec3 face = glm::cross(b - a, c - a);
    const float area = glm::dot(face, face);
    // Without area it covers no pixel.
    if (area == 0.f) {
        return false;
    }
    if (camera == nullptr) {
        return true;
    }
    const glm::vec3 toCamera = *camera - a;
    const float facing = glm::dot(face, toCamera);
    // Turned away from the camera by more than a sliver: the driver would cull it as well, but
    // only after shading its corners and setting it up.
    return facing >= 0.f ||
           facing * facing <= kEdgeOn * kEdgeOn * area * glm::dot(toCamera, toCamera);
}

MeshBatch::~MeshBatch() {
    // Without a program Init made no buffers either, so a batch that was never set up can be
    // destroyed without a GL context.
    if (program == 0) {
        return;
    }
    for (const Buffers& buffers : ring) {
        const GLuint names[] = {buffers.vbo, buffers.ibo};
        glDeleteBuffers(2, names);
        glDeleteVertexArrays(1, &buffers.vao);
    }
    glDeleteProgram(program);
}

MeshBatch::MeshBatch(const MeshLibrary& library) {
    int at = 0;
    for (const MeshData& mesh : library.meshes()) {
        offsets.push_back(at);
        for (const MeshPart& range : mesh.parts) {
            IndexedPart& part = parts.emplace_back();
            part.first = at + range.first;
            part.closed = mesh.closed;
            Index(mesh.vertices.data() + range.first, static_cast<size_t>(range.count),
                  part.vertices, part.indices);
        }
        at += static_cast<int>(mesh.vertices.size());
    }
}

bool MeshBatch::Init(std::string& error, ProgramCache* programs) {
    program = BuildProgram(kVertexShader, kFragmentShader, error, programs);
    if (program == 0) {
        return false;
    }
    viewProjection = glGetUniformLocation(program, "uViewProjection");
    camera = glGetUniformLocation(program, "uCamera");
    fogColor = glGetUniformLocation(program, "uFogColor");
    for (Buffers& buffers : ring) {
        MakeBuffers(buffers.vao, buffers.vbo, buffers.ibo);
    }
    return true;
}

// Finds a part by its exact start with a binary search, which relies on Init having added the
// parts in rising order of first. A number that falls inside a part gives null, and Append then
// draws nothing.
const MeshBatch::IndexedPart* MeshBatch::PartAt(int first) const {
    const auto part = std::lower_bound(parts.begin(), parts.end(), first,
                                       [](const IndexedPart& p, int f) { return p.first < f; });
    return part != parts.end() && part->first == first ? &*part : nullptr;
}

void MeshBatch::Append(const MeshDraw& draw, const glm::vec3* camera) {
    const IndexedPart* part = PartAt(draw.first);
    if (part == nullptr) {
        return;
    }
    const glm::mat3 linear{draw.model};
    const float determinant = glm::determinant(linear);
    // A part scaled flat to nothing (a sign shrinking away) has no normals to light.
    if (std::abs(determinant) < 1e-12f) {
        return;
    }
    const glm::mat3 normal = glm::inverseTranspose(linear);
    const glm::vec3 tint{draw.color};
    const float stripes = draw.stripes ? 1.f : 0.f;
    // Only where the vertices land is needed to find the faces that show; the rest of a vertex
    // is worked out for those faces' corners alone.
    placed.resize(part->vertices.size());
    for (size_t i = 0; i < placed.size(); ++i) {
        placed[i] = glm::vec3(draw.model * glm::vec4(part->vertices[i].position, 1.f));
    }
    // A mirroring place turns the winding over; an open part is drawn from both sides.
    const bool mirrored = determinant < 0.f;
    const bool forward = !part->closed || !mirrored;
    const bool backward = !part->closed || mirrored;
    const size_t firstIndex = frameIndices.size();
    size_t count = firstIndex;
    frameIndices.resize(count + 2 * part->indices.size());
    GLuint* indices = frameIndices.data();
    const auto add = [&](GLuint a, GLuint b, GLuint c) {
        if (TriangleShows(placed[a], placed[b], placed[c], camera)) {
            indices[count++] = a;
            indices[count++] = b;
            indices[count++] = c;
        }
    };
    for (size_t i = 0; i + 2 < part->indices.size(); i += 3) {
        const GLuint a = part->indices[i];
        const GLuint b = part->indices[i + 1];
        const GLuint c = part->indices[i + 2];
        if (forward) {
            add(a, b, c);
        }
        if (backward) {
            add(a, c, b);
        }
    }
    frameIndices.resize(count);
    NumberUsedVertices(placed.size(), firstIndex);
    WorldVertex* out = frameVertices.data();
    for (size_t i = 0; i < remap.size(); ++i) {
        if (remap[i] != kUnused) {
            const MeshVertex& v = part->vertices[i];
            out[remap[i]] = {placed[i],
                             normal * v.normal,
                             {glm::min(tint * v.tint, glm::vec3(1.f)), draw.color.w},
                             stripes};
        }
    }
}

void MeshBatch::NumberUsedVertices(size_t vertexCount, size_t firstIndex) {
    remap.assign(vertexCount, kUnused);
    for (size_t i = firstIndex; i < frameIndices.size(); ++i) {
        remap[frameIndices[i]] = 0;
    }
    size_t kept = frameVertices.size();
    for (GLuint& slot : remap) {
        if (slot != kUnused) {
            slot = static_cast<GLuint>(kept++);
        }
    }
    // Sized, then filled in place: the buffers keep their room from frame to frame.
    frameVertices.resize(kept);
    for (size_t i = firstIndex; i < frameIndices.size(); ++i) {
        frameIndices[i] = remap[frameIndices[i]];
    }
}

void MeshBatch::Use(const MeshView& view) {
    glUseProgram(program);
    // The passes of a frame share a view: given again, the same values would only have the
    // driver upload the program's constants once more.
    if (given && view.viewProjection == viewGiven.viewProjection &&
        view.camera == viewGiven.camera && view.fog == viewGiven.fog) {
        return;
    }
    glUniformMatrix4fv(viewProjection, 1, GL_FALSE, glm::value_ptr(view.viewProjection));
    glUniform3fv(camera, 1, glm::value_ptr(view.camera));
    glUniform3fv(fogColor, 1, glm::value_ptr(view.fog));
    viewGiven = view;
    given = true;
}

void MeshBatch::Submit(Buffers& buffers, const std::vector<WorldVertex>& vertices,
                       const std::vector<GLuint>& indices) {
    // Binding the vertex array also brings back its index buffer, but not the array buffer, which
    // needs its own bind before Fill.
    glBindVertexArray(buffers.vao);
    glBindBuffer(GL_ARRAY_BUFFER, buffers.vbo);
    Fill(GL_ARRAY_BUFFER, vertices.size() * sizeof(WorldVertex), vertices.data(),
         buffers.vertexBytes);
    Fill(GL_ELEMENT_ARRAY_BUFFER, indices.size() * sizeof(GLuint), indices.data(),
         buffers.indexBytes);
}

void MeshBatch::Draw(std::vector<MeshDraw>& draws, bool keepOrder, const MeshView& view) {
    if (!keepOrder) {
        std::sort(draws.begin(), draws.end(),
                  [](const MeshDraw& a, const MeshDraw& b) { return a.distance < b.distance; });
    }
    frameVertices.clear();
    frameIndices.clear();
    for (const MeshDraw& draw : draws) {
        Append(draw, &view.camera);
    }
    for (size_t part : sceneryQueued) {
        AppendScenery(part, view.camera);
    }
    sceneryQueued.clear();
    if (frameIndices.empty()) {
        return;
    }
    // Each pass of a frame, and of the frame before, writes its own buffers: a driver must
    // finish drawing from a buffer before it may overwrite it.
    Buffers& buffers = ring[next];
    next = (next + 1) % kRing;
    Use(view);
    Submit(buffers, frameVertices, frameIndices);
    CullBackFaces();
    // The range spares the driver a search of the indices for it.
    glDrawRangeElements(GL_TRIANGLES, 0, static_cast<GLuint>(frameVertices.size() - 1),
                        static_cast<GLsizei>(frameIndices.size()), GL_UNSIGNED_INT, nullptr);
    glDisable(GL_CULL_FACE);
    glBindVertexArray(0);
}

// Runs each draw through Append without a camera, so faces on both sides are kept and the view is
// tested later, in AppendScenery. The winding of mirrored and open parts is settled here once. A
// draw that Append skips still gets an entry, with zero counts, so part numbers keep matching
// positions in the draws.
void MeshBatch::SetScenery(const std::vector<MeshDraw>& draws) {
    frameVertices.clear();
    frameIndices.clear();
    sceneryParts.clear();
    for (const MeshDraw& draw : draws) {
        const size_t firstVertex = frameVertices.size();
        const size_t firstIndex = frameIndices.size();
        Append(draw, nullptr);
        for (size_t i = firstIndex; i < frameIndices.size(); ++i) {
            frameIndices[i] -= static_cast<GLuint>(firstVertex);
        }
        sceneryParts.push_back({firstVertex, frameVertices.size() - firstVertex, firstIndex,
                                frameIndices.size() - firstIndex});
    }
    sceneryVertices = frameVertices;
    sceneryIndices = frameIndices;
    sceneryQueued.clear();
    sceneryQueued.reserve(sceneryParts.size());
}

// Numbers past the end are ignored; a part added twice is drawn twice.
void MeshBatch::AddSceneryPart(size_t part) {
    if (part < sceneryParts.size()) {
        sceneryQueued.push_back(part);
    }
}

void MeshBatch::AppendScenery(size_t index, const glm::vec3& camera) {
    const SceneryPart& part = sceneryParts[index];
    const WorldVertex* world = sceneryVertices.data() + part.firstVertex;
    const size_t firstIndex = frameIndices.size();
    size_t count = firstIndex;
    frameIndices.resize(count + part.indexCount);
    GLuint* to = frameIndices.data();
    const GLuint* indices = sceneryIndices.data() + part.firstIndex;
    for (size_t i = 0; i + 2 < part.indexCount; i += 3) {
        const GLuint a = indices[i];
        const GLuint b = indices[i + 1];
        const GLuint c = indices[i + 2];
        if (TriangleShows(world[a].position, world[b].position, world[c].position, &camera)) {
            to[count++] = a;
            to[count++] = b;
            to[count++] = c;
        }
    }
    frameIndices.resize(count);
    NumberUsedVertices(part.vertexCount, firstIndex);
    for (size_t i = 0; i < remap.size(); ++i) {
        if (remap[i] != kUnused) {
            frameVertices[remap[i]] = world[i];
        }
    }
}

}  // namespace sw
