/*
 * Checks the geometry of the mesh library on the CPU, from its vertex lists alone. Each test
 * builds its own library and reads vertices in threes, one triangle at a time. Sizes, winding,
 * unit normals and part ranges are checked directly, while missing faces are searched for by
 * casting rays at the meshes. A last check covers the fallback for unknown names, which the other
 * tests have to allow for when they look a mesh up.
 */
#include "backend/gl/mesh_library.hpp"

#include <algorithm>
#include <cmath>
#include <string>

#include <gtest/gtest.h>
#include <glm/geometric.hpp>

namespace sw {
namespace {

// Starts inside out, low above high, so that the first vertex sets both corners.
struct Extent {
    glm::vec3 low{1e9f};
    glm::vec3 high{-1e9f};
};

Extent ExtentOf(const MeshData& mesh) {
    Extent e;
    for (const MeshVertex& v : mesh.vertices) {
        e.low = glm::min(e.low, v.position);
        e.high = glm::max(e.high, v.position);
    }
    return e;
}

TEST(MeshLibraryTest, MakesEveryMeshTheSceneNamesAtItsDocumentedSize) {
    struct Case {
        const char* name;
        size_t parts;
        glm::vec3 low;
        glm::vec3 high;
    };
    // Each row gives the name, the number of parts and the lowest and highest corner in the mesh's
    // own space.
    const Case cases[] = {
        {"cube", 1, glm::vec3(-0.5f), glm::vec3(0.5f)},
        {"sphere", 1, glm::vec3(-0.5f), glm::vec3(0.5f)},
        {"quad", 1, {-0.5f, -0.5f, 0.f}, {0.5f, 0.5f, 0.f}},
        {"wire", 1, glm::vec3(-0.5f), glm::vec3(0.5f)},
        {"bomb", 1, {-0.3f, -0.3f, -0.3f}, {0.3f, 0.33f, 0.3f}},
        // The sleeves stand a little proud of the frame, front and back.
        {"gate_arch", 2, {-0.52f, 0.f, -0.575f}, {0.52f, 1.f, 0.575f}},
        {"pliers", 1, {-0.2f, -0.5f, -0.1f}, {0.2f, 0.5f, 0.1f}},
        {"skull", 1, {-0.4f, -0.41f, -0.4f}, {0.4f, 0.5f, 0.4f}},
        {"pickup", 1, {-0.5f, -0.5f, -0.09f}, {0.5f, 0.5f, 0.09f}},
        {"puddle", 1, {-0.5f, 0.f, -0.5f}, {0.5f, 0.02f, 0.5f}},
        {"sign", 1, {-3.f, -1.1f, 0.05f}, {3.f, 0.5f, 0.15f}},
        {"level_end", 1, {-0.52f, 0.f, -0.5f}, {0.52f, 1.f, 0.5f}},
        {"torch", 1, {-0.2f, 0.f, -0.22f}, {0.97f, 2.1f, 0.2f}},
        {"rounded_box", 1, glm::vec3(-0.5f), glm::vec3(0.5f)},
        // Trunk and crown, the crown's cone pointing up to 1.
        {"tree", 2, {-0.29f, 0.f, -0.3f}, {0.32f, 1.f, 0.3f}},
        {"rock", 1, {-0.5f, -0.35f, -0.43f}, {0.5f, 0.65f, 0.43f}},
        {"hill", 1, {-1.f, 0.f, -1.f}, {1.f, 1.f, 1.f}},
    };
    const MeshLibrary library;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const MeshData& mesh = library.mesh(library.Find(c.name));
        // Find answers an unknown name with the cube, so without this a missing mesh would be
        // measured as a cube, and those one unit wide would even pass.
        ASSERT_EQ(mesh.name, c.name);
        EXPECT_EQ(mesh.parts.size(), c.parts);
        const Extent e = ExtentOf(mesh);
        for (int axis = 0; axis < 3; ++axis) {
            // The slack of 0.03 leaves room for rounded shapes whose vertices stop just short of
            // the full extent.
            EXPECT_NEAR(e.low[axis], c.low[axis], 0.03f) << "axis " << axis;
            EXPECT_NEAR(e.high[axis], c.high[axis], 0.03f) << "axis " << axis;
        }
    }
}

// Back faces of closed meshes are culled: a triangle wound the wrong way would vanish from the
// side it faces, and the inside of the mesh would show instead.
TEST(MeshLibraryTest, ClosedMeshesWindEveryTriangleTowardsItsNormals) {
    const MeshLibrary library;
    for (const MeshData& mesh : library.meshes()) {
        SCOPED_TRACE(std::string(mesh.name));
        int wrong = 0;
        // Testing closed in the loop condition skips the winding check for open meshes, while the
        // radius checks below still run for them.
        for (size_t i = 0; mesh.closed && i + 2 < mesh.vertices.size(); i += 3) {
            const MeshVertex* v = &mesh.vertices[i];
            const glm::vec3 face =
                glm::cross(v[1].position - v[0].position, v[2].position - v[0].position);
            // The three normals are summed because corners of a smooth surface may each point a
            // little differently; the face has only to agree with them on the whole.
            if (glm::dot(face, v[0].normal + v[1].normal + v[2].normal) < 0.f) {
                ++wrong;
            }
        }
        EXPECT_EQ(wrong, 0);
        EXPECT_GT(mesh.radius, 0.f);
        for (const MeshVertex& v : mesh.vertices) {
            ASSERT_LE(glm::length(v.position), mesh.radius + 1e-5f)
                << "the culling sphere holds it";
        }
    }
    EXPECT_FALSE(library.mesh(library.Find("quad")).closed) << "a quad is seen from both sides";
}

// Where a ray from `from` along `dir` first meets the triangle, or a negative distance.
float HitDistance(const glm::vec3& from, const glm::vec3& dir, const MeshVertex* v) {
    // Möller–Trumbore intersection: u and w are the hit's weights along the edges e1 and e2, and
    // the result is in lengths of dir. The sign of det is not tested, so triangles are hit from
    // behind as well, which the hole search depends on.
    const glm::vec3 e1 = v[1].position - v[0].position;
    const glm::vec3 e2 = v[2].position - v[0].position;
    const glm::vec3 p = glm::cross(dir, e2);
    const float det = glm::dot(e1, p);
    // A det near zero means the ray runs parallel to the triangle or the triangle has no area;
    // dividing by it would give meaningless weights.
    if (std::abs(det) < 1e-12f) {
        return -1.f;
    }
    const glm::vec3 s = from - v[0].position;
    const float u = glm::dot(s, p) / det;
    const glm::vec3 q = glm::cross(s, e1);
    const float w = glm::dot(dir, q) / det;
    // Triangles are widened by a hair so that a ray along a shared edge cannot slip between two
    // neighbours and look like a hole.
    constexpr float kEdge = 1e-5f;
    if (u < -kEdge || w < -kEdge || u + w > 1.f + kEdge) {
        return -1.f;
    }
    return glm::dot(e2, q) / det;
}

// Faces one shape of a mesh hides inside another are left out; a face left out that showed
// would be a hole, through which a ray from outside would first meet a face turned away from
// it, on the far side of the mesh. Rays come from all round, at offsets that meet no edge
// exactly.
TEST(MeshLibraryTest, RaysFromOutsideFirstMeetAFaceTurnedToThem) {
    const MeshLibrary library;
    for (const char* name : {"gate_arch", "see-through gate_arch", "level_end", "torch", "wire",
                             "pickup", "puddle", "bomb", "pliers", "tree"}) {
        SCOPED_TRACE(name);
        const MeshData& mesh = library.mesh(library.Find(name));
        constexpr int kDirections = 90;
        constexpr int kAcross = 13;
        int holes = 0;
        for (int d = 0; d < kDirections; ++d) {
            // Spread evenly over the sphere of directions.
            const float y = 1.f - 2.f * (static_cast<float>(d) + 0.5f) / kDirections;
            // The golden angle in radians, which keeps successive directions from lining up.
            const float turn = 2.39996323f * static_cast<float>(d);
            const float ring = std::sqrt(1.f - y * y);
            const glm::vec3 dir{ring * std::cos(turn), y, ring * std::sin(turn)};
            // Builds two axes across the ray. For a steep dir the helper axis changes from y to x,
            // since the cross product of near-parallel vectors is too short to normalize well.
            const glm::vec3 side = glm::normalize(
                glm::cross(dir, std::abs(dir.y) < 0.9f ? glm::vec3(0, 1, 0) : glm::vec3(1, 0, 0)));
            const glm::vec3 up = glm::cross(side, dir);
            for (int i = 0; i < kAcross * kAcross; ++i) {
                // Grid cells are sampled off centre: a runs from about -0.471 to 0.452 over the 13
                // columns, so no ray passes through the mesh's middle, where symmetric shapes tend
                // to have edges.
                const float a = (static_cast<float>(i % kAcross) + 0.381966f) / kAcross - 0.5f;
                const float b = (static_cast<float>(i / kAcross) + 0.618034f) / kAcross - 0.5f;
                // Starts two radii back, outside the culling sphere, and spreads the grid over
                // about one radius to each side. The last term shifts each direction's rays
                // slightly, by at most 0.009.
                const glm::vec3 from = -2.f * mesh.radius * dir +
                                       2.f * mesh.radius * (a * side + b * up) +
                                       glm::vec3(1e-4f * static_cast<float>(d), 0.f, 0.f);
                float nearest = 1e9f;
                float nearestFront = 1e9f;
                for (size_t t = 0; t + 2 < mesh.vertices.size(); t += 3) {
                    const MeshVertex* v = &mesh.vertices[t];
                    const float at = HitDistance(from, dir, v);
                    // Drops misses, which come back as -1, along with anything behind the start.
                    if (at <= 0.f) {
                        continue;
                    }
                    nearest = std::min(nearest, at);
                    const glm::vec3 face =
                        glm::cross(v[1].position - v[0].position, v[2].position - v[0].position);
                    // A face normal pointing against the ray means the face is turned towards it.
                    if (glm::dot(face, dir) < 0.f) {
                        nearestFront = std::min(nearestFront, at);
                    }
                }
                // A ray that misses the mesh leaves nearest at 1e9 and does not count. A back face
                // met first at 1.2 with the nearest front face at 1.5 is a hole; the 1e-4 margin
                // forgives front and back faces that lie together.
                if (nearest < 1e9f && nearestFront > nearest + 1e-4f) {
                    ++holes;
                }
            }
        }
        EXPECT_EQ(holes, 0);
    }
}

// Faded, a mesh is drawn from its see-through version, which must be the same shape in the same
// parts with the hidden faces back.
TEST(MeshLibraryTest, MeshesLeavingFacesOutKeepThemInTheirSeeThroughVersion) {
    const MeshLibrary library;
    for (const char* name : {"gate_arch", "level_end", "torch"}) {
        SCOPED_TRACE(name);
        const MeshData& mesh = library.mesh(library.Find(name));
        // seeThrough is an index into the same library, negative for a mesh without such a
        // version.
        ASSERT_GE(mesh.seeThrough, 0);
        const MeshData& whole = library.mesh(mesh.seeThrough);
        ASSERT_EQ(whole.parts.size(), mesh.parts.size());
        for (size_t part = 0; part < mesh.parts.size(); ++part) {
            // A single part may have lost nothing, so equal counts pass here; the total below must
            // be strictly larger.
            EXPECT_GE(whole.parts[part].count, mesh.parts[part].count) << "part " << part;
        }
        EXPECT_GT(whole.vertices.size(), mesh.vertices.size());
        // With equal radii, both versions are culled at the same distance.
        EXPECT_FLOAT_EQ(whole.radius, mesh.radius);
    }
    EXPECT_LT(library.mesh(library.Find("cube")).seeThrough, 0) << "the cube leaves nothing out";
}

TEST(MeshLibraryTest, EveryMeshIsWholeTrianglesWithUnitNormals) {
    const MeshLibrary library;
    for (const MeshData& mesh : library.meshes()) {
        SCOPED_TRACE(std::string(mesh.name));
        ASSERT_FALSE(mesh.vertices.empty());
        EXPECT_EQ(mesh.vertices.size() % 3, 0u);
        int covered = 0;
        for (const MeshPart& part : mesh.parts) {
            // Ranges count vertices, not triangles: after a first part of 36 the second must start
            // at 36. Together with the sum below, this shows that no vertex is left undrawn or
            // belongs to two parts.
            EXPECT_EQ(part.first, covered) << "parts run back to back";
            EXPECT_GT(part.count, 0);
            covered += part.count;
        }
        EXPECT_EQ(covered, static_cast<int>(mesh.vertices.size()));
        for (const MeshVertex& v : mesh.vertices) {
            ASSERT_NEAR(glm::length(v.normal), 1.f, 1e-4f);
        }
    }
}

TEST(MeshLibraryTest, AnUnknownNameGetsTheCube) {
    const MeshLibrary library;
    // The fallback gives callers a valid index for any name, the empty one included.
    EXPECT_EQ(library.Find("teapot"), library.Find("cube"));
    EXPECT_EQ(library.Find(""), library.Find("cube"));
}

}  // namespace
}  // namespace sw
