#pragma once

namespace sw {
class CapsuleCollider;
class Engine;
class GameObject;
}  // namespace sw

namespace sw::content {

// Steering and speed, chosen so that a swipe across half the screen crosses the whole track,
// whatever the screen's size: "Mouse X" is resolution independent (about 108 for a swipe
// across the full width), and the runner covers the track's width in about a quarter second.
constexpr float kRunSpeed = 10.f;
constexpr float kDragSpeed = 0.11f;
constexpr float kDragIncrementSpeed = 25.f;

// What makes an object the runner to the track: the "Player" tag, a kinematic body and the
// capsule that touches gates, items and the level end.
CapsuleCollider& AddRunnerBody(GameObject& runner);

// The tag of the ground the runner runs on, by which the renderer finds the track to draw.
constexpr const char* kTrackTag = "Track";

// The runner with its model and the bomb it carries, the ground it runs on, and the main
// camera that follows it.
void BuildRunnerRig(Engine& engine);

}  // namespace sw::content
