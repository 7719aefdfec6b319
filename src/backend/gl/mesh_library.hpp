#pragma once

#include <string_view>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

namespace sw {

// tint multiplies the renderer's material colour, so one material can show a darker band or
// a lighter rim.
struct MeshVertex {
    glm::vec3 position;
    glm::vec3 normal;
    glm::vec3 tint;
};

// A run of triangles drawn with one material: part i takes the renderer's material i (the last
// one when it has fewer).
struct MeshPart {
    int first = 0;
    int count = 0;
};

struct MeshData {
    std::string_view name;
    std::vector<MeshVertex> vertices;  // triangles, three vertices each
    std::vector<MeshPart> parts;
    bool closed = true;  // no back face is ever seen, so back faces need not be drawn
    float radius = 0.f;  // of the sphere around the origin that holds every vertex
    // The same shape with fewer faces, with the same parts, for where the mesh's sphere is less
    // than `simplerBelow` pixels in radius on the screen: there its outline and shading differ
    // from this one's by under a pixel. The driver sets up every face it is given, however small.
    int simpler = -1;
    float simplerBelow = 0.f;
    // The same shape with the faces one of its shapes hides inside another kept, for drawing it
    // see-through, where those faces show; -1 when it leaves none out.
    int seeThrough = -1;
};

// The low-poly meshes the scene data names, made in code. Sizes are in the object's units,
// so the scene scales them:
//   cube        1 x 1 x 1 around the origin          sphere   diameter 1 around the origin
//   quad        1 x 1 in the xy plane, facing -z     wire     a rod 1 long along y, 1 thick
//   bomb        a 0.6 box with a band and a cap      gate_arch  origin at the bottom middle,
//               1 wide, 1 high, 1 deep: two posts and a top bar (part 0, the frame) and sleeves
//               on the posts with a panel under the bar (part 1, the gate's colour)
//   pliers      1 high around the origin             skull    diameter about 1
//   pickup      an upright disc 1 across, facing -z  puddle   a flat disc 1 across on y = 0
//   sign        a board 6 wide and 1 high around the origin, just behind it (text at the
//               origin reads on it), on a short post below
//   level_end   a chequered finish strip 1 x 1 on the ground, posts 1 high at its ends and a
//               chequered band along their tops
//   torch       a pole 1.5 high with a flame from about 1.6 to 2.6
//   rounded_box the cube with bevelled, smooth-shaded edges
//   tree        a trunk and a round crown, 1 high, standing on the origin
//   rock        a low boulder about 1 across on the origin
//   hill        a low mound 1 across and 1 high on the origin
// A name it does not know gets the cube. The sphere, the skull and the pliers have simpler
// versions for far away; the gate arch, the level end and the torch leave out the faces their
// shapes hide in each other, and have see-through versions that keep them.
class MeshLibrary {
public:
    MeshLibrary();

    int Find(std::string_view name) const;
    const std::vector<MeshData>& meshes() const { return all; }
    const MeshData& mesh(int index) const { return all[index]; }

private:
    void AddSimpler(int mesh, MeshData simpler, float below);
    void AddSeeThrough(int mesh, MeshData whole);

    std::vector<MeshData> all;
    int cube = 0;
};

}  // namespace sw
