// The land beside the track: low hills far out, trees and rocks nearer, placed once a level
// from its number and the track's size, so the same level always shows the same land. All of it
// is kept ordered along the track, and a frame draws, with the opaque meshes, only the pieces in
// view in the stretch in front of the camera.
#include <algorithm>
#include <cstdint>

#include <glm/gtc/matrix_transform.hpp>

#include "backend/gl/renderer.hpp"
#include "flow/level_manager.hpp"
#include "platform/engine.hpp"
#include "platform/physics.hpp"

namespace sw {
namespace {

constexpr float kStretch = 12.f;           // the length of track one mark covers
constexpr float kDrawBehind = 12.f;        // scenery still drawn behind the camera
constexpr float kDrawAhead = 105.f;        // and ahead of it, where the fog hides most of it
constexpr float kClearOfTrack = 1.6f;      // no scenery this close to the track's edge
constexpr float kGroundBelowTrack = 0.3f;  // the ground's top under the track's top

constexpr glm::vec3 kTrunk{0.50f, 0.32f, 0.18f};
constexpr glm::vec3 kLeaves[] = {
    {0.16f, 0.62f, 0.30f}, {0.28f, 0.72f, 0.24f}, {0.10f, 0.52f, 0.36f}};
constexpr glm::vec3 kRock{0.60f, 0.62f, 0.68f};
constexpr glm::vec3 kHills[] = {
    {0.36f, 0.74f, 0.42f}, {0.30f, 0.66f, 0.46f}, {0.44f, 0.78f, 0.40f}};

// A small generator of its own, so the land does not depend on the standard library's.
class Dice {
public:
    explicit Dice(uint32_t seed) : state(seed * 2654435761u + 0x9e3779b9u) {}
    float Between(float low, float high) {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return low + (high - low) * static_cast<float>(state >> 8) * (1.f / 16777216.f);
    }

private:
    uint32_t state;
};

struct Piece {
    float z;
    int mesh;
    glm::mat4 place;
    const glm::vec3* colors;  // one a part
};

glm::mat4 Place(const glm::vec3& at, float turn, const glm::vec3& scale) {
    return glm::scale(glm::rotate(glm::translate(glm::mat4(1.f), at), turn, {0.f, 1.f, 0.f}),
                      scale);
}

}  // namespace

void Renderer::PlaceScenery(const Engine& engine) {
    if (track.Get() == sceneryTrack.Get()) {
        return;
    }
    sceneryTrack = track;
    sceneryDraws.clear();
    sceneryBounds.clear();
    sceneryMarks.clear();
    const BoxCollider* box = track ? track->GetComponent<BoxCollider>() : nullptr;
    if (box != nullptr) {
        const Bounds bounds = box->bounds();
        const LevelManager* level = engine.FindObjectOfType<LevelManager>();
        Dice dice(static_cast<uint32_t>(level != nullptr ? level->currentLevel : 0) * 7919u +
                  static_cast<uint32_t>(bounds.extents.z * 8.f));
        const float y = bounds.max().y - kGroundBelowTrack;
        const float edge = bounds.extents.x + kClearOfTrack;
        const float from = bounds.min().z - 30.f;
        const float to = bounds.max().z + 60.f;
        std::vector<Piece> pieces;
        const int tree = library.Find("tree");
        const int rock = library.Find("rock");
        const int hill = library.Find("hill");
        for (float side : {-1.f, 1.f}) {
            for (float z = from + dice.Between(0.f, 4.f); z < to; z += dice.Between(4.5f, 11.f)) {
                const float x = bounds.center.x + side * (edge + dice.Between(0.f, 9.f));
                const float turn = dice.Between(0.f, 6.28f);
                if (dice.Between(0.f, 1.f) < 0.72f) {
                    const float size = dice.Between(1.8f, 3.4f);
                    const int shade = static_cast<int>(dice.Between(0.f, 2.99f));
                    static const glm::vec3 colors[3][2] = {
                        {kTrunk, kLeaves[0]}, {kTrunk, kLeaves[1]}, {kTrunk, kLeaves[2]}};
                    pieces.push_back(
                        {z, tree, Place({x, y, z}, turn, glm::vec3(size)), colors[shade]});
                } else {
                    const float size = dice.Between(0.5f, 1.3f);
                    pieces.push_back({z, rock,
                                      Place({x, y, z}, turn, {size, 0.6f * size, 0.8f * size}),
                                      &kRock});
                }
            }
            for (float z = from + dice.Between(0.f, 20.f); z < to + 80.f;
                 z += dice.Between(16.f, 30.f)) {
                const float x = bounds.center.x + side * dice.Between(24.f, 55.f);
                const float width = dice.Between(12.f, 24.f);
                const int shade = static_cast<int>(dice.Between(0.f, 2.99f));
                pieces.push_back(
                    {z, hill, Place({x, y, z}, 0.f, {width, dice.Between(3.f, 7.f), 0.7f * width}),
                     &kHills[shade]});
            }
        }
        std::sort(pieces.begin(), pieces.end(),
                  [](const Piece& a, const Piece& b) { return a.z < b.z; });
        for (const Piece& piece : pieces) {
            const MeshData& mesh = library.mesh(piece.mesh);
            for (size_t part = 0; part < mesh.parts.size(); ++part) {
                sceneryDraws.push_back({meshes.first(piece.mesh) + mesh.parts[part].first,
                                        mesh.parts[part].count, piece.place,
                                        glm::vec4(piece.colors[part], 1.f), piece.z, false});
                sceneryBounds.emplace_back(glm::vec3(piece.place[3]),
                                           BoundingRadius(mesh, piece.place));
            }
        }
    }
    meshes.SetScenery(sceneryDraws);
    // A mark where each stretch's first piece starts; the draws are in the order of their z.
    for (size_t i = 0; i < sceneryDraws.size(); ++i) {
        const float z = sceneryDraws[i].distance;
        if (sceneryMarks.empty() || z >= sceneryMarks.back().z + kStretch) {
            sceneryMarks.push_back({z, i});
        }
    }
    sceneryMarks.push_back({1e9f, sceneryDraws.size()});
}

void Renderer::AddScenery(const View& view) {
    if (sceneryMarks.size() < 2) {
        return;
    }
    // The marks start stretches in order along the track; a wide hill reaches back over the
    // stretches before its own, so two more are drawn behind.
    const auto after = [](const SceneryMark& mark, float z) { return mark.z < z; };
    auto first = std::lower_bound(sceneryMarks.begin(), sceneryMarks.end(),
                                  view.position.z - kDrawBehind, after);
    first -= std::min<std::ptrdiff_t>(2, first - sceneryMarks.begin());
    const auto last =
        std::lower_bound(first, sceneryMarks.end(), view.position.z + kDrawAhead, after);
    for (size_t draw = first->draw; draw < last->draw; ++draw) {
        const glm::vec4& bounds = sceneryBounds[draw];
        if (view.Sees(glm::vec3(bounds), bounds.w)) {
            meshes.AddSceneryPart(draw);
        }
    }
}

}  // namespace sw
