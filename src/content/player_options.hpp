#pragma once

namespace sw {
class Engine;
class Transform;
}  // namespace sw

namespace sw::content {

// On the settings panel: the haptics switch and the steering-sensitivity slider. Beside the
// canvas, the day and night looks of the scene.
void BuildPlayerOptions(Engine& engine, Transform& settingsPanel);
void BuildLighting(Engine& engine);

}  // namespace sw::content
