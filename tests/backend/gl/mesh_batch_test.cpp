#include "backend/gl/mesh_batch.hpp"

#include <gtest/gtest.h>

#include "backend/gl/mesh_library.hpp"

namespace sw {
namespace {

// The cube's triangles that show from a camera: only those of the faces it looks at.
int CubeTrianglesShown(const glm::vec3* camera) {
    const MeshLibrary library;
    const MeshData& cube = library.mesh(library.Find("cube"));
    int shown = 0;
    for (size_t i = 0; i + 2 < cube.vertices.size(); i += 3) {
        shown += TriangleShows(cube.vertices[i].position, cube.vertices[i + 1].position,
                               cube.vertices[i + 2].position, camera)
                     ? 1
                     : 0;
    }
    return shown;
}

TEST(MeshBatchTest, LeavesOutTheFacesTurnedAwayFromTheCamera) {
    const glm::vec3 beside{5.f, 0.f, 0.f};      // sees one face
    const glm::vec3 offCorner{4.f, 3.f, -2.f};  // sees three
    const glm::vec3 inside{0.f, 0.f, 0.f};      // sees them all from behind
    EXPECT_EQ(CubeTrianglesShown(&beside), 2);
    EXPECT_EQ(CubeTrianglesShown(&offCorner), 6);
    EXPECT_EQ(CubeTrianglesShown(&inside), 0);
    EXPECT_EQ(CubeTrianglesShown(nullptr), 12);
}

TEST(MeshBatchTest, KeepsSliversSeenEdgeOnAndDropsTrianglesWithoutArea) {
    // In the xy plane, facing +z.
    const glm::vec3 a{0.f, 0.f, 0.f};
    const glm::vec3 b{1.f, 0.f, 0.f};
    const glm::vec3 c{0.f, 1.f, 0.f};
    const glm::vec3 front{0.2f, 0.2f, 3.f};
    const glm::vec3 back{0.2f, 0.2f, -3.f};
    const glm::vec3 justBehind{10.f, 0.2f, -1e-4f};  // edge-on, turned away by a hair
    EXPECT_TRUE(TriangleShows(a, b, c, &front));
    EXPECT_FALSE(TriangleShows(a, b, c, &back));
    EXPECT_TRUE(TriangleShows(a, c, b, &back));
    EXPECT_TRUE(TriangleShows(a, b, c, &justBehind));
    EXPECT_FALSE(TriangleShows(a, b, b, &front));
    EXPECT_FALSE(TriangleShows(a, a, a, nullptr));
}

}  // namespace
}  // namespace sw
