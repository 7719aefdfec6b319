#pragma once

#include "flow/level_manager.hpp"
#include "ui/ui_manager.hpp"

namespace sw {
class Engine;
class GameObject;
class Transform;
}  // namespace sw

namespace sw::content {

// The screens that animate themselves. Each builder returns the panel's object, inactive
// until the screen flow shows it. Button names are what input scripts press.
GameObject& BuildMainMenu(Engine& engine, Transform& canvas, LevelManager& levelManager,
                          UIManager& screens);
GameObject& BuildLevelCompletePanel(Engine& engine, Transform& canvas, UIManager& screens);
GameObject& BuildLevelFailedPanel(Engine& engine, Transform& canvas, UIManager& screens);
// The settings panel pops up as a box with a close button.
void MakeSettingsPopup(Engine& engine, GameObject& panel);
// "Level N" in the corner of the play screen.
void AddHudLevelNumber(Engine& engine, Transform& canvas);
// The black cover every level opens from; add it last, so that it covers everything.
void AddGamePlayScreen(Engine& engine, Transform& canvas);
// The press effect, on a button that has no other.
void AddButtonAnimation(GameObject& button);

}  // namespace sw::content
