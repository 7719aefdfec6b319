#pragma once

#include "flow/level_manager.hpp"

namespace sw {
class Engine;
class GameObject;
}  // namespace sw

namespace sw::content {

// The screen flow on the canvas: the main menu, the result panels with their continue and retry
// buttons, the settings panel and button, and the progress bar. The buttons' object names are
// what input scripts press ("continue", "retry", "settings").
void BuildScreens(Engine& engine, GameObject& canvas, LevelManager& levelManager);

}  // namespace sw::content
