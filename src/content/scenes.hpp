#pragma once

#include <vector>

#include "platform/scene_entry.hpp"

namespace sw {
class Prefs;
}  // namespace sw

namespace sw::content {

// Build indices of the game's scenes.
constexpr int kLobbyScene = 0;
constexpr int kGameplayScene = 1;
// How many there are: the command line checks a scene index without building the list.
constexpr int kSceneCount = 2;

// The scenes in build order.
std::vector<SceneEntry> BuildList();

// The scene a player's start of the game opens: the lobby until a name is stored.
int FirstScene(const Prefs& prefs);

}  // namespace sw::content
