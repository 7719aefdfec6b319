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

// Soft toon shading: the sun's light steps from shade to lit over a narrow soft band, the sky
// and the ground light the rest from above and below, and a rim light from behind outlines every
// shape against the track. Lit per pixel, so rounded meshes shade smoothly; the place and colour
// of each instance come in as vertex attributes. Fog fades far things into the sky's haze.
const char* const kVertexShader = R"(#version 300 es
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec3 aTint;
layout(location = 3) in vec4 aModel0;
layout(location = 4) in vec4 aModel1;
layout(location = 5) in vec4 aModel2;
layout(location = 6) in vec4 aModel3;
layout(location = 7) in vec3 aNormal0;
layout(location = 8) in vec3 aNormal1;
layout(location = 9) in vec3 aNormal2;
layout(location = 10) in vec4 aColor;
layout(location = 11) in float aStripes;
uniform mat4 uViewProjection;
uniform vec3 uCamera;
out vec3 vAlbedo;
out vec3 vNormal;
out vec3 vToCamera;
out float vBand;
out float vAlpha;
void main() {
    vec4 world = mat4(aModel0, aModel1, aModel2, aModel3) * vec4(aPosition, 1.0);
    vNormal = mat3(aNormal0, aNormal1, aNormal2) * aNormal;
    vAlbedo = min(aColor.rgb * aTint, vec3(1.0));
    vAlpha = aColor.a;
    vToCamera = uCamera - world.xyz;
    // Below zero no stripes: the band is only used on the track.
    vBand = aStripes > 0.5 ? world.z * 0.25 : -1.0;
    gl_Position = uViewProjection * world;
}
)";

const char* const kFragmentShader = R"(#version 300 es
precision highp float;
in vec3 vAlbedo;
in vec3 vNormal;
in vec3 vToCamera;
in float vBand;
in float vAlpha;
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
    vec3 n = normalize(vNormal);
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
    vec3 lit = vAlbedo * (ambient + sun * kSunColor + rim * kRimColor);
    if (vBand >= 0.0) {
        lit *= mix(0.92, 1.0, step(0.5, fract(vBand)));
    }
    float fog = clamp((distance - kFogStart) / (kFogEnd - kFogStart), 0.0, 1.0);
    outColor = vec4(mix(lit, uFogColor, fog), vAlpha);
}
)";

// Per instance: the model matrix, the normal matrix's columns, the colour and the stripes flag.
constexpr int kInstanceFloats = 16 + 9 + 4 + 1;
constexpr GLuint kFirstInstanceAttribute = 3;

using Facing = MeshBatch::Facing;

// Meshes wind counter-clockwise seen from outside, but the camera's left-handed projection
// mirrors the picture: on screen a front face turns clockwise.
constexpr GLenum kFront = GL_CW;
constexpr GLenum kMirroredFront = GL_CCW;

Facing FacingOf(const MeshDraw& draw, float determinant) {
    if (!draw.closed) {
        return Facing::Both;
    }
    return determinant > 0.f ? Facing::Front : Facing::MirroredFront;
}

void SetFacing(Facing facing) {
    if (facing == Facing::Both) {
        glDisable(GL_CULL_FACE);
        return;
    }
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glFrontFace(facing == Facing::Front ? kFront : kMirroredFront);
}

void PointVertices(GLuint vbo) {
    glBindBuffer(GL_ARRAY_BUFFER, vbo);
    const size_t offsets[] = {offsetof(MeshVertex, position), offsetof(MeshVertex, normal),
                              offsetof(MeshVertex, tint)};
    for (GLuint i = 0; i < 3; ++i) {
        glEnableVertexAttribArray(i);
        glVertexAttribPointer(i, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                              reinterpret_cast<const void*>(offsets[i]));
    }
}

// The same triangles with each distinct vertex stored once: the driver then shades a vertex once
// for all the triangles around it.
void Index(const std::vector<MeshVertex>& triangles, std::vector<MeshVertex>& unique,
           std::vector<GLuint>& indices) {
    struct Hash {
        size_t operator()(const MeshVertex& v) const {
            uint32_t words[9];
            std::memcpy(words, &v, sizeof words);
            size_t hash = 1469598103934665603ull;
            for (uint32_t w : words) {
                hash = (hash ^ w) * 1099511628211ull;
            }
            return hash;
        }
    };
    struct Same {
        bool operator()(const MeshVertex& a, const MeshVertex& b) const {
            return std::memcmp(&a, &b, sizeof(MeshVertex)) == 0;
        }
    };
    static_assert(sizeof(MeshVertex) == 9 * sizeof(float));
    std::unordered_map<MeshVertex, GLuint, Hash, Same> seen;
    unique.clear();
    indices.clear();
    for (const MeshVertex& v : triangles) {
        const auto [at, added] = seen.try_emplace(v, static_cast<GLuint>(unique.size()));
        if (added) {
            unique.push_back(v);
        }
        indices.push_back(at->second);
    }
}

void Upload(GLuint vbo, GLuint ibo, const std::vector<MeshVertex>& triangles) {
    std::vector<MeshVertex> unique;
    std::vector<GLuint> indices;
    Index(triangles, unique, indices);
    glBindBuffer(GL_ARRAY_BUFFER, vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(unique.size() * sizeof(MeshVertex)),
                 unique.data(), GL_STATIC_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(GLuint)),
                 indices.data(), GL_STATIC_DRAW);
}

const void* IndexOffset(int first) {
    return reinterpret_cast<const void*>(static_cast<size_t>(first) * sizeof(GLuint));
}

}  // namespace

MeshBatch::~MeshBatch() {
    if (program == 0) {
        return;
    }
    for (const Instances& instances : ring) {
        glDeleteBuffers(1, &instances.vbo);
    }
    const GLuint buffers[] = {meshVbo, meshIbo, sceneryVbo, sceneryIbo};
    glDeleteBuffers(4, buffers);
    glDeleteVertexArrays(1, &vao);
    glDeleteVertexArrays(1, &sceneryVao);
    glDeleteProgram(program);
}

bool MeshBatch::Init(const MeshLibrary& library, std::string& error) {
    program = BuildProgram(kVertexShader, kFragmentShader, error);
    if (program == 0) {
        return false;
    }
    viewProjection = glGetUniformLocation(program, "uViewProjection");
    camera = glGetUniformLocation(program, "uCamera");
    fogColor = glGetUniformLocation(program, "uFogColor");

    // Every mesh in one buffer, so switching meshes is only a different range.
    std::vector<MeshVertex> vertices;
    for (const MeshData& mesh : library.meshes()) {
        offsets.push_back(static_cast<int>(vertices.size()));
        vertices.insert(vertices.end(), mesh.vertices.begin(), mesh.vertices.end());
    }
    glGenVertexArrays(1, &vao);
    glGenBuffers(1, &meshVbo);
    glGenBuffers(1, &meshIbo);
    glBindVertexArray(vao);
    Upload(meshVbo, meshIbo, vertices);
    PointVertices(meshVbo);
    for (GLuint i = 0; i < 9; ++i) {
        glEnableVertexAttribArray(kFirstInstanceAttribute + i);
        glVertexAttribDivisor(kFirstInstanceAttribute + i, 1);
    }
    for (Instances& instances : ring) {
        glGenBuffers(1, &instances.vbo);
    }
    glGenVertexArrays(1, &sceneryVao);
    glGenBuffers(1, &sceneryVbo);
    glGenBuffers(1, &sceneryIbo);
    glBindVertexArray(sceneryVao);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, sceneryIbo);
    PointVertices(sceneryVbo);
    glBindVertexArray(0);
    return true;
}

void MeshBatch::Use(const MeshView& view) {
    glUseProgram(program);
    glUniformMatrix4fv(viewProjection, 1, GL_FALSE, glm::value_ptr(view.viewProjection));
    glUniform3fv(camera, 1, glm::value_ptr(view.camera));
    glUniform3fv(fogColor, 1, glm::value_ptr(view.fog));
}

void MeshBatch::PointInstances(GLuint vbo, size_t firstInstance) {
    glBindBuffer(GL_ARRAY_BUFFER, vbo);
    const GLsizei stride = kInstanceFloats * sizeof(float);
    const int sizes[] = {4, 4, 4, 4, 3, 3, 3, 4, 1};
    size_t offset = firstInstance * kInstanceFloats;
    for (GLuint i = 0; i < 9; ++i) {
        glVertexAttribPointer(kFirstInstanceAttribute + i, sizes[i], GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<const void*>(offset * sizeof(float)));
        offset += static_cast<size_t>(sizes[i]);
    }
}

void MeshBatch::Draw(std::vector<MeshDraw>& draws, bool keepOrder, const MeshView& view) {
    if (draws.empty()) {
        return;
    }
    if (!keepOrder) {
        std::sort(draws.begin(), draws.end(), [](const MeshDraw& a, const MeshDraw& b) {
            if (a.first != b.first) {
                return a.first < b.first;
            }
            return a.distance < b.distance;
        });
    }
    // The instance data of every drawable part, and the runs of neighbours that share a call.
    instanceData.clear();
    runs.clear();
    size_t instance = 0;
    for (const MeshDraw& draw : draws) {
        const glm::mat3 linear{draw.model};
        const float determinant = glm::determinant(linear);
        // A part scaled flat to nothing (a sign shrinking away) has no normals to light.
        if (std::abs(determinant) < 1e-12f) {
            continue;
        }
        const glm::mat3 normal = glm::inverseTranspose(linear);
        const float* m = glm::value_ptr(draw.model);
        const float* n = glm::value_ptr(normal);
        instanceData.insert(instanceData.end(), m, m + 16);
        instanceData.insert(instanceData.end(), n, n + 9);
        instanceData.insert(instanceData.end(), {draw.color.x, draw.color.y, draw.color.z,
                                                 draw.color.w, draw.stripes ? 1.f : 0.f});
        const Facing facing = FacingOf(draw, determinant);
        if (runs.empty() || runs.back().first != draw.first || runs.back().count != draw.count ||
            runs.back().facing != facing) {
            runs.push_back({draw.first, draw.count, facing, instance, instance});
        }
        runs.back().to = ++instance;
    }
    if (runs.empty()) {
        return;
    }
    Instances& instances = ring[next];
    next = (next + 1) % kRing;
    glBindBuffer(GL_ARRAY_BUFFER, instances.vbo);
    const size_t bytes = instanceData.size() * sizeof(float);
    // Grown in doublings and refilled in place, so a steady frame reallocates nothing.
    if (bytes > instances.bytes) {
        instances.bytes = std::max(bytes, instances.bytes * 2);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instances.bytes), nullptr,
                     GL_DYNAMIC_DRAW);
    }
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), instanceData.data());
    Use(view);
    glBindVertexArray(vao);
    for (const Run& run : runs) {
        PointInstances(instances.vbo, run.from);
        SetFacing(run.facing);
        glDrawElementsInstanced(GL_TRIANGLES, run.count, GL_UNSIGNED_INT, IndexOffset(run.first),
                                static_cast<GLsizei>(run.to - run.from));
    }
    glDisable(GL_CULL_FACE);
    glBindVertexArray(0);
}

void MeshBatch::SetScenery(const std::vector<MeshVertex>& vertices) {
    glBindVertexArray(sceneryVao);
    Upload(sceneryVbo, sceneryIbo, vertices);
    glBindVertexArray(0);
    sceneryCount = static_cast<GLsizei>(vertices.size());
}

void MeshBatch::DrawScenery(const MeshView& view, int first, int count) {
    count = std::min(count, sceneryCount - first);
    if (first < 0 || count <= 0) {
        return;
    }
    Use(view);
    glBindVertexArray(sceneryVao);
    // Already in world space: identity places, the colour in each vertex's tint.
    const float identity[4][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}};
    for (GLuint i = 0; i < 4; ++i) {
        glVertexAttrib4fv(kFirstInstanceAttribute + i, identity[i]);
    }
    for (GLuint i = 0; i < 3; ++i) {
        glVertexAttrib3fv(kFirstInstanceAttribute + 4 + i, identity[i]);
    }
    glVertexAttrib4f(kFirstInstanceAttribute + 7, 1.f, 1.f, 1.f, 1.f);
    glVertexAttrib1f(kFirstInstanceAttribute + 8, 0.f);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glFrontFace(kFront);
    glDrawElements(GL_TRIANGLES, count, GL_UNSIGNED_INT, IndexOffset(first));
    glDisable(GL_CULL_FACE);
    glBindVertexArray(0);
}

}  // namespace sw
