#pragma once

namespace sw {
class Engine;
class GameObject;
class Transform;
}  // namespace sw

namespace sw::content {

// Under the canvas: the danger overlay and the requirement row across the top of the screen.
// Beside them, the confetti service with its burst.
void BuildHud(Engine& engine, Transform& canvas);

// The blinking of the bomb's countdown text, with a background plate behind the text that
// turns red when the runner is anxious.
void AddTimerBlinker(Engine& engine, GameObject& timer);

// The pickup trigger of the runner: it listens on the runner's own colliders.
void AddCollector(GameObject& runner);

}  // namespace sw::content
