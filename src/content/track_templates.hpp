#pragma once

#include "platform/object.hpp"

namespace sw {
class Engine;
class GameObject;
}  // namespace sw

namespace sw::content {

// Distances along the track after each kind of item, in units. The runner covers about ten
// units a second, so a gate row comes every second and a half or so.
constexpr float kCollectibleSetDistance = 10.f;
constexpr float kGateRowDistance = 12.f;
constexpr float kObstacleDistance = 8.f;
// The track is 6 units wide: the runner steers within ±3.
constexpr float kTrackHalfWidth = 3.f;

// The templates the spawner clones. They outlive scene loads, as assets do, so the retry
// memory can place a lost layout again from the same templates.
struct TrackTemplates {
    Ref<GameObject> gateRow;
    Ref<GameObject> collectibleSet;
    Ref<GameObject> obstacle;
    Ref<GameObject> levelEnd;
};

// Builds the templates on first use in this engine.
const TrackTemplates& GetTrackTemplates(Engine& engine);

}  // namespace sw::content
