#pragma once

#include "flow/game_settings.hpp"
#include "flow/settings.hpp"
#include "platform/engine.hpp"

namespace sw::content {

// The authored values of the settings asset.
// The key the player's name is stored under.
constexpr const char* kPlayerNameKey = "playerName";

GameSettings MakeGameSettings();

// The "Settings" object every scene opens with, holding the authored values.
Settings& AddSettings(Engine& engine);

}  // namespace sw::content
