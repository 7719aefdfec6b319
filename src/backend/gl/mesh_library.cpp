#include "backend/gl/mesh_library.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

#include <glm/geometric.hpp>

namespace sw {
namespace {

constexpr float kTau = 6.2831853f;
// Tint multiplies the material's colour, so 1 leaves it unchanged.
constexpr glm::vec3 kPlain{1.f};
const glm::quat kNoTurn{1.f, 0.f, 0.f, 0.f};

// A side of a box, as a bit: the side facing -axis, or +axis.
constexpr unsigned Side(int axis, float sign) {
    return 1u << (2 * axis + (sign > 0.f ? 1 : 0));
}

// What of a rounded box another shape of its mesh hides: every face, cut and corner touching
// one of `sides`, save those that also touch one of `shown`.
struct Covered {
    unsigned sides = 0;
    unsigned shown = 0;
    bool Hides(unsigned touched) const { return (touched & sides) != 0 && (touched & shown) == 0; }
};

// Builds one mesh part by part.
class Builder {
public:
    // A builder for a see-through mesh keeps the faces that shapes would leave out as covered.
    explicit Builder(std::string_view name, bool seeThrough = false) : seeThrough(seeThrough) {
        data.name = name;
    }

    // Starts the next material's triangles.
    Builder& Part() {
        // On a builder with no triangles yet this adds nothing, so an early call leaves no empty
        // part behind.
        Close();
        partStart = static_cast<int>(data.vertices.size());
        return *this;
    }

    // Sides in `covered` are left out: another shape of the mesh covers them.
    Builder& Box(const glm::vec3& center, const glm::vec3& size, const glm::vec3& tint = kPlain,
                 const glm::quat& turn = kNoTurn, unsigned covered = 0) {
        const glm::vec3 h = size * 0.5f;
        for (int axis = 0; axis < 3; ++axis) {
            for (float sign : {-1.f, 1.f}) {
                if (!seeThrough && (covered & Side(axis, sign)) != 0) {
                    continue;
                }
                glm::vec3 n{0.f};
                n[axis] = sign;
                glm::vec3 u{0.f};
                u[(axis + 1) % 3] = 1.f;
                glm::vec3 v{0.f};
                v[(axis + 2) % 3] = 1.f;
                const glm::vec3 c = n * h;
                const glm::vec3 du = u * h;
                const glm::vec3 dv = v * h;
                Quad(center, turn, {c - du - dv, c + du - dv, c + du + dv, c - du + dv}, n, tint);
            }
        }
        return *this;
    }

    // A box whose edges are cut off at 45 degrees, bevel wide (a share of the smallest side),
    // the normals blending across each cut so that the edges shade round. The faces, cuts and
    // corners that `covered` says another shape of the mesh hides are left out.
    Builder& RoundedBox(const glm::vec3& center, const glm::vec3& size, float bevel,
                        const glm::vec3& tint = kPlain, const glm::quat& turn = kNoTurn,
                        Covered covered = {}) {
        if (seeThrough) {
            covered = {};
        }
        const glm::vec3 h = size * 0.5f;
        const glm::vec3 in = h - glm::vec3(bevel * std::min({size.x, size.y, size.z}));
        const auto axis = [](int a, float s) {
            glm::vec3 v{0.f};
            v[a] = s;
            return v;
        };
        // The point of the face (a, sa) at in-plane signs (sb, sc) on axes b and c.
        const auto onFace = [&](int a, float sa, int b, float sb, int c, float sc) {
            glm::vec3 p{0.f};
            p[a] = sa * h[a];
            p[b] = sb * in[b];
            p[c] = sc * in[c];
            return turn * p;
        };
        const auto tri = [&](const std::array<glm::vec3, 3>& p, const std::array<glm::vec3, 3>& n) {
            Triangle(center, p, {turn * n[0], turn * n[1], turn * n[2]}, tint);
        };
        for (int a = 0; a < 3; ++a) {
            const int b = (a + 1) % 3;
            const int c = (a + 2) % 3;
            for (float sa : {-1.f, 1.f}) {
                const glm::vec3 n = axis(a, sa);
                const glm::vec3 p[4] = {onFace(a, sa, b, -1, c, -1), onFace(a, sa, b, 1, c, -1),
                                        onFace(a, sa, b, 1, c, 1), onFace(a, sa, b, -1, c, 1)};
                if (!covered.Hides(Side(a, sa))) {
                    tri({p[0], p[1], p[2]}, {n, n, n});
                    tri({p[0], p[2], p[3]}, {n, n, n});
                }
                // The cut between this face and the face (b, sb), along axis c.
                for (float sb : {-1.f, 1.f}) {
                    if (covered.Hides(Side(a, sa) | Side(b, sb))) {
                        continue;
                    }
                    const glm::vec3 m = axis(b, sb);
                    const glm::vec3 q[4] = {onFace(a, sa, b, sb, c, -1), onFace(a, sa, b, sb, c, 1),
                                            onFace(b, sb, a, sa, c, 1),
                                            onFace(b, sb, a, sa, c, -1)};
                    tri({q[0], q[1], q[2]}, {n, n, m});
                    tri({q[0], q[2], q[3]}, {n, m, m});
                }
            }
        }
        for (float sx : {-1.f, 1.f}) {
            for (float sy : {-1.f, 1.f}) {
                for (float sz : {-1.f, 1.f}) {
                    if (covered.Hides(Side(0, sx) | Side(1, sy) | Side(2, sz))) {
                        continue;
                    }
                    tri({onFace(0, sx, 1, sy, 2, sz), onFace(1, sy, 2, sz, 0, sx),
                         onFace(2, sz, 0, sx, 1, sy)},
                        {axis(0, sx), axis(1, sy), axis(2, sz)});
                }
            }
        }
        return *this;
    }

    // Walks a surface's grid of slices round and stacks up, handing each cell's corners to
    // `cell`: a and b on this stack, c and d (above b and a) on the next.
    template <typename At, typename Cell>
    static void Grid(int slices, int stacks, const At& at, const Cell& cell) {
        // The surface function is also asked for slice == slices and stack == stacks. The first is
        // a full turn, back at slice 0, which closes the seam; the second is the top edge.
        for (int stack = 0; stack < stacks; ++stack) {
            for (int slice = 0; slice < slices; ++slice) {
                const glm::vec3 a = at(slice, stack);
                const glm::vec3 b = at(slice + 1, stack);
                const glm::vec3 c = at(slice + 1, stack + 1);
                const glm::vec3 d = at(slice, stack + 1);
                cell(stack, a, b, c, d);
            }
        }
    }

    // The upper half of a sphere of radius 1 on the origin, open at the bottom.
    Builder& Dome(int slices, int stacks) {
        const auto at = [&](int slice, int stack) {
            const float lon = kTau * static_cast<float>(slice) / static_cast<float>(slices);
            // Runs from 0 at the rim to a quarter turn at the top. With radius 1 on the origin a
            // point is also its own normal, so the same values serve for both below.
            const float lat = 0.25f * kTau * static_cast<float>(stack) / static_cast<float>(stacks);
            return glm::vec3(std::cos(lat) * std::cos(lon), std::sin(lat),
                             std::cos(lat) * std::sin(lon));
        };
        Grid(slices, stacks, at,
             [&](int stack, const glm::vec3& a, const glm::vec3& b, const glm::vec3& c,
                 const glm::vec3& d) {
                 Triangle({0.f, 0.f, 0.f}, {a, b, c}, {a, b, c}, kPlain);
                 // On the last stack c and d are both the top point, so this second triangle would
                 // have no area. Dome(12, 4) thus gives 12 x 7 = 84 triangles.
                 if (stack + 1 < stacks) {
                     Triangle({0.f, 0.f, 0.f}, {a, c, d}, {a, c, d}, kPlain);
                 }
             });
        return *this;
    }

    // A cone along y from a base of this radius to its tip, the sides smooth-shaded.
    Builder& Cone(const glm::vec3& base, float radius, float height, int sides,
                  const glm::vec3& tint = kPlain) {
        const float slope = radius / height;
        const auto rim = [&](int i) {
            const float t = kTau * static_cast<float>(i) / static_cast<float>(sides);
            return glm::vec3(std::cos(t), 0.f, std::sin(t));
        };
        for (int i = 0; i < sides; ++i) {
            const glm::vec3 n0 = glm::normalize(rim(i) + glm::vec3(0.f, slope, 0.f));
            const glm::vec3 n1 = glm::normalize(rim(i + 1) + glm::vec3(0.f, slope, 0.f));
            const glm::vec3 tip{0.f, height, 0.f};
            Triangle(base, {radius * rim(i), radius * rim(i + 1), tip},
                     {n0, n1, glm::normalize(n0 + n1)}, tint);
        }
        // The flat base, fanned from a corner.
        const glm::vec3 down{0.f, -1.f, 0.f};
        for (int i = 1; i + 1 < sides; ++i) {
            Triangle(base, {radius * rim(0), radius * rim(i + 1), radius * rim(i)},
                     {down, down, down}, tint);
        }
        return *this;
    }

    // A closed cylinder along axis 0 (x), 1 (y) or 2 (z).
    Builder& Cylinder(const glm::vec3& center, float radius, float length, int axis, int sides,
                      const glm::vec3& tint = kPlain) {
        const auto at = [&](float angle, float along) {
            glm::vec3 p{0.f};
            p[(axis + 1) % 3] = radius * std::cos(angle);
            p[(axis + 2) % 3] = radius * std::sin(angle);
            p[axis] = along;
            return p;
        };
        glm::vec3 a{0.f};
        a[axis] = 1.f;
        const float half = length * 0.5f;
        const auto angle = [sides](int i) {
            return kTau * static_cast<float>(i) / static_cast<float>(sides);
        };
        for (int i = 0; i < sides; ++i) {
            const glm::vec3 p0 = at(angle(i), -half);
            const glm::vec3 p1 = at(angle(i + 1), -half);
            const glm::vec3 q0 = at(angle(i), half);
            const glm::vec3 q1 = at(angle(i + 1), half);
            const glm::vec3 n0 = glm::normalize(at(angle(i), 0.f));
            const glm::vec3 n1 = glm::normalize(at(angle(i + 1), 0.f));
            Triangle(center, {p0, p1, q1}, {n0, n1, n1}, tint);
            Triangle(center, {p0, q1, q0}, {n0, n1, n0}, tint);
        }
        // Flat caps, fanned from a corner: two faces fewer than a fan from the middle.
        for (int i = 1; i + 1 < sides; ++i) {
            Triangle(center, {at(0.f, -half), at(angle(i + 1), -half), at(angle(i), -half)},
                     {-a, -a, -a}, tint);
            Triangle(center, {at(0.f, half), at(angle(i), half), at(angle(i + 1), half)}, {a, a, a},
                     tint);
        }
        return *this;
    }

    // Stacks climb from the bottom pole to the top one. The grid is worked out on a unit sphere,
    // whose points double as normals, and only the positions are scaled by the radius.
    Builder& Sphere(const glm::vec3& center, float radius, int slices, int stacks,
                    const glm::vec3& tint = kPlain) {
        const auto at = [&](int slice, int stack) {
            const float lon = kTau * static_cast<float>(slice) / static_cast<float>(slices);
            const float lat = 0.5f * kTau * static_cast<float>(stack) / static_cast<float>(stacks);
            return glm::vec3(std::sin(lat) * std::cos(lon), -std::cos(lat),
                             std::sin(lat) * std::sin(lon));
        };
        Grid(slices, stacks, at,
             [&](int, const glm::vec3& a, const glm::vec3& b, const glm::vec3& c,
                 const glm::vec3& d) {
                 Triangle(center, {a * radius, b * radius, c * radius}, {a, b, c}, tint);
                 Triangle(center, {a * radius, c * radius, d * radius}, {a, c, d}, tint);
             });
        return *this;
    }

    // Empties the builder, so it must be the last call. The mesh is returned by value and
    // therefore outlives the temporary builder of a call chain.
    MeshData Finish() {
        Close();
        return std::move(data);
    }

private:
    // Takes four corners in order round the face, relative to center and not yet turned, and
    // splits them along the diagonal from the first to the third.
    void Quad(const glm::vec3& center, const glm::quat& turn, const std::array<glm::vec3, 4>& p,
              const glm::vec3& n, const glm::vec3& tint) {
        const glm::vec3 tn = turn * n;
        Triangle(center, {turn * p[0], turn * p[1], turn * p[2]}, {tn, tn, tn}, tint);
        Triangle(center, {turn * p[0], turn * p[2], turn * p[3]}, {tn, tn, tn}, tint);
    }

    // Wound counter-clockwise seen from the side the normals point to, so that back faces
    // can be culled.
    void Triangle(const glm::vec3& center, const std::array<glm::vec3, 3>& p,
                  const std::array<glm::vec3, 3>& n, const glm::vec3& tint) {
        // The cross product points to the side from which the corners run counter-clockwise. If
        // that is against the summed normals, the last two corners swap, so callers may list
        // corners either way round as long as their normals point outward.
        const glm::vec3 face = glm::cross(p[1] - p[0], p[2] - p[0]);
        const bool flip = glm::dot(face, n[0] + n[1] + n[2]) < 0.f;
        for (int i : {0, flip ? 2 : 1, flip ? 1 : 2}) {
            data.vertices.push_back({center + p[i], n[i], tint});
        }
    }

    // Turns the vertices added since the last cut into a part. For the gate arch, three rounded
    // boxes of 132 vertices make {0, 396} and three plain boxes of 36 make {396, 108}.
    void Close() {
        const int end = static_cast<int>(data.vertices.size());
        if (end > partStart) {
            data.parts.push_back({partStart, end - partStart});
        }
        partStart = end;
    }

    MeshData data;
    int partStart = 0;
    bool seeThrough = false;
};

MeshData Quad() {
    MeshData data{"quad", {}, {}};
    const glm::vec3 n{0.f, 0.f, -1.f};
    const glm::vec3 p[4] = {
        {-0.5f, -0.5f, 0.f}, {0.5f, -0.5f, 0.f}, {0.5f, 0.5f, 0.f}, {-0.5f, 0.5f, 0.f}};
    for (int i : {0, 1, 2, 0, 2, 3}) {
        data.vertices.push_back({p[i], n, kPlain});
    }
    data.parts.push_back({0, 6});
    // A single sheet has a visible back, so it must not count as closed.
    data.closed = false;
    return data;
}

// The bands are 0.6 across against the body's 0.58, so they stand 0.01 proud instead of sharing
// its surface.
MeshData Bomb() {
    const glm::vec3 band{0.55f};
    return Builder("bomb")
        .Box({0.f, 0.f, 0.f}, glm::vec3(0.58f))
        .Box({0.f, 0.f, 0.f}, {0.6f, 0.1f, 0.6f}, band)
        .Box({0.f, 0.f, 0.f}, {0.1f, 0.6f, 0.6f}, band)
        .Cylinder({0.f, 0.3f, 0.f}, 0.09f, 0.06f, 1, 10, glm::vec3(0.7f))
        .Finish();
}

// The gates stand large on the screen, so their frame is one shape: the top bar's ends lie in
// the posts' outer sides and their tops in the bar, and those covered faces are left out, as
// are the panel's sides against the posts and its top against the bar. The posts keep the
// outer cuts along the top, which the bar's ends would have drawn the same.
MeshData GateArch(bool seeThrough = false) {
    const unsigned top = Side(1, 1.f);
    const unsigned ends = Side(0, -1.f) | Side(0, 1.f);
    return Builder(seeThrough ? "see-through gate_arch" : "gate_arch", seeThrough)
        .RoundedBox({-0.44f, 0.5f, 0.f}, {0.12f, 1.f, 1.f}, 0.3f, kPlain, kNoTurn,
                    {top, Side(0, -1.f)})
        .RoundedBox({0.44f, 0.5f, 0.f}, {0.12f, 1.f, 1.f}, 0.3f, kPlain, kNoTurn,
                    {top, Side(0, 1.f)})
        .RoundedBox({0.f, 0.94f, 0.f}, {1.f, 0.12f, 1.f}, 0.3f, kPlain, kNoTurn, {ends, 0})
        .Part()
        .Box({-0.44f, 0.45f, 0.f}, {0.16f, 0.6f, 1.15f})
        .Box({0.44f, 0.45f, 0.f}, {0.16f, 0.6f, 1.15f})
        .Box({0.f, 0.81f, 0.f}, {0.76f, 0.14f, 0.6f}, kPlain, kNoTurn, ends | top)
        .Finish();
}

// Fewer sides give the far version, which keeps the same single part. Each box turns about its own
// center, not about the hinge.
MeshData Pliers(std::string_view name = "pliers", int sides = 10) {
    const glm::vec3 grip{1.f, 0.3f, 0.25f};
    const glm::vec3 steel{0.7f};
    const glm::quat left = glm::angleAxis(0.25f, glm::vec3(0.f, 0.f, 1.f));
    const glm::quat right = glm::angleAxis(-0.25f, glm::vec3(0.f, 0.f, 1.f));
    return Builder(name)
        .Box({-0.07f, -0.25f, 0.f}, {0.12f, 0.5f, 0.12f}, grip, left)
        .Box({0.07f, -0.25f, 0.f}, {0.12f, 0.5f, 0.12f}, grip, right)
        .Cylinder({0.f, 0.02f, 0.f}, 0.09f, 0.16f, 2, sides, steel)
        .Box({-0.04f, 0.25f, 0.f}, {0.07f, 0.45f, 0.1f}, steel, right)
        .Box({0.04f, 0.25f, 0.f}, {0.07f, 0.45f, 0.1f}, steel, left)
        .Finish();
}

MeshData Skull(std::string_view name = "skull", int slices = 12, int stacks = 8) {
    // The eyes are tinted far above 1 so that they read pale on the black sign.
    const glm::vec3 eyes{8.f};
    return Builder(name)
        .Sphere({0.f, 0.1f, 0.f}, 0.4f, slices, stacks)
        .Box({0.f, -0.3f, 0.f}, {0.42f, 0.22f, 0.34f})
        .Box({-0.14f, 0.05f, -0.33f}, {0.14f, 0.14f, 0.08f}, eyes)
        .Box({0.14f, 0.05f, -0.33f}, {0.14f, 0.14f, 0.08f}, eyes)
        .Finish();
}

MeshData LevelEnd(bool seeThrough = false) {
    Builder b(seeThrough ? "see-through level_end" : "level_end", seeThrough);
    constexpr int kSquares = 8;
    const float side = 1.f / kSquares;
    for (int i = 0; i < kSquares; ++i) {
        const float x = -0.5f + side * (static_cast<float>(i) + 0.5f);
        // The walls between neighbouring squares are inside the strip: left out. The band's
        // ends are inside the posts.
        const unsigned inside =
            (i > 0 ? Side(0, -1.f) : 0u) | (i + 1 < kSquares ? Side(0, 1.f) : 0u);
        for (int row = 0; row < 2; ++row) {
            const glm::vec3 tint{(i + row) % 2 == 0 ? 1.f : 0.12f};
            b.Box({x, 0.01f, (static_cast<float>(row) - 0.5f) * 0.5f}, {side, 0.02f, 0.5f}, tint,
                  kNoTurn, inside | Side(2, row == 0 ? 1.f : -1.f));
        }
        // A thin chequered band along the top: the camera looks through the arch at the end.
        b.Box({x, 0.95f, 0.f}, {side, 0.1f, 0.1f}, glm::vec3(i % 2 == 0 ? 1.f : 0.12f), kNoTurn,
              Side(0, -1.f) | Side(0, 1.f));
    }
    b.Box({-0.5f, 0.5f, 0.f}, {0.04f, 1.f, 0.1f}, glm::vec3(0.9f));
    b.Box({0.5f, 0.5f, 0.f}, {0.04f, 1.f, 0.1f}, glm::vec3(0.9f));
    return b.Finish();
}

MeshData Torch(bool seeThrough = false) {
    const glm::vec3 wood{0.45f, 0.3f, 0.2f};
    // Tints above 1 keep the flame bright whatever the material.
    const glm::vec3 flame{1.6f, 0.7f, 0.15f};
    const glm::vec3 core{1.8f, 1.5f, 0.4f};
    // The pole stands beside the runner's path and an arm carries the bowl over it, so the
    // flame meets the fuse while nothing passes through the runner.
    return Builder(seeThrough ? "see-through torch" : "torch", seeThrough)
        .Cylinder({0.9f, 0.9f, 0.f}, 0.07f, 1.8f, 1, 8, wood)
        .Box({0.45f, 1.72f, 0.f}, {0.9f, 0.08f, 0.08f}, wood, kNoTurn, Side(0, 1.f))
        .Cylinder({0.f, 1.66f, 0.f}, 0.16f, 0.14f, 1, 8, glm::vec3(0.35f))
        .Sphere({0.f, 1.9f, 0.f}, 0.2f, 8, 6, flame)
        .Sphere({0.f, 1.88f, -0.1f}, 0.12f, 8, 6, core)
        .Finish();
}

}  // namespace

MeshLibrary::MeshLibrary() {
    all.push_back(Builder("cube").Box({0.f, 0.f, 0.f}, glm::vec3(1.f)).Finish());
    all.push_back(Builder("sphere").Sphere({0.f, 0.f, 0.f}, 0.5f, 12, 8).Finish());
    all.push_back(Quad());
    all.push_back(Builder("wire").Cylinder({0.f, 0.f, 0.f}, 0.5f, 1.f, 1, 8).Finish());
    all.push_back(Bomb());
    all.push_back(GateArch());
    all.push_back(Pliers());
    all.push_back(Skull());
    all.push_back(Builder("pickup")
                      .Cylinder({0.f, 0.f, 0.f}, 0.5f, 0.14f, 2, 12)
                      .Cylinder({0.f, 0.f, 0.f}, 0.36f, 0.18f, 2, 12, glm::vec3(1.25f))
                      .Finish());
    all.push_back(Builder("puddle").Cylinder({0.f, 0.01f, 0.f}, 0.5f, 0.02f, 1, 20).Finish());
    // The board sits just behind text drawn at the sign's origin.
    all.push_back(Builder("sign")
                      .Box({0.f, -0.8f, 0.1f}, {0.1f, 0.6f, 0.1f}, glm::vec3(0.6f))
                      .RoundedBox({0.f, 0.f, 0.1f}, {6.f, 1.f, 0.1f}, 0.3f)
                      .Finish());
    all.push_back(LevelEnd());
    all.push_back(Torch());
    all.push_back(
        Builder("rounded_box").RoundedBox({0.f, 0.f, 0.f}, glm::vec3(1.f), 0.22f).Finish());
    // Scenery is drawn by the hundred: few faces, shaded smooth.
    all.push_back(Builder("tree")
                      .Cone({0.f, 0.f, 0.f}, 0.07f, 0.4f, 5)
                      .Part()
                      .Cone({0.f, 0.25f, 0.f}, 0.32f, 0.5f, 7)
                      .Cone({0.f, 0.52f, 0.f}, 0.24f, 0.48f, 7)
                      .Finish());
    all.push_back(Builder("rock").Sphere({0.f, 0.15f, 0.f}, 0.5f, 6, 4).Finish());
    all.push_back(Builder("hill").Dome(12, 4).Finish());
    // Eight slices round a sphere stray from the round by under 8 % of its radius: half a pixel
    // at 7 pixels; the pliers' hinge is a fifth of their size.
    AddSimpler(Find("sphere"), Builder("far sphere").Sphere({0.f, 0.f, 0.f}, 0.5f, 8, 6).Finish(),
               7.f);
    AddSimpler(Find("skull"), Skull("far skull", 8, 6), 7.f);
    AddSimpler(Find("pliers"), Pliers("far pliers", 6), 10.f);
    AddSeeThrough(Find("gate_arch"), GateArch(true));
    AddSeeThrough(Find("level_end"), LevelEnd(true));
    AddSeeThrough(Find("torch"), Torch(true));

    for (MeshData& mesh : all) {
        for (const MeshVertex& v : mesh.vertices) {
            mesh.radius = std::max(mesh.radius, glm::length(v.position));
        }
    }
}

void MeshLibrary::AddSimpler(int mesh, MeshData simpler, float below) {
    // The size before the push is the index the simpler mesh is about to get, so this must come
    // before push_back. An index stays valid when the vector grows, where a pointer might not.
    all[static_cast<size_t>(mesh)].simpler = static_cast<int>(all.size());
    all[static_cast<size_t>(mesh)].simplerBelow = below;
    all.push_back(std::move(simpler));
}

void MeshLibrary::AddSeeThrough(int mesh, MeshData whole) {
    all[static_cast<size_t>(mesh)].seeThrough = static_cast<int>(all.size());
    all.push_back(std::move(whole));
}

// Compares whole names in order and takes the first match. A misspelt name quietly yields the
// cube, also in the constructor's own lookups.
int MeshLibrary::Find(std::string_view name) const {
    for (size_t i = 0; i < all.size(); ++i) {
        if (all[i].name == name) {
            return static_cast<int>(i);
        }
    }
    return cube;
}

}  // namespace sw
