#pragma once

#include "flow/game_settings.hpp"

namespace sw::content {

// The authored values of the settings asset.
// The key the player's name is stored under.
constexpr const char* kPlayerNameKey = "playerName";

GameSettings MakeGameSettings();

}  // namespace sw::content
