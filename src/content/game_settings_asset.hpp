#pragma once

#include "flow/game_settings.hpp"

namespace sw::content {

// The authored values of the settings asset.
GameSettings MakeGameSettings();

}  // namespace sw::content
