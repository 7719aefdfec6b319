#pragma once

#include "content/game_settings_asset.hpp"
#include "flow/level_manager.hpp"
#include "platform/engine.hpp"

namespace sw::support {

// The settings and a level manager without a track: what a scene of a few components needs
// to read the level's rules and state.
inline void BuildLevelBench(Engine& engine) {
    content::AddSettings(engine);
    engine.CreateGameObject("LevelManager").AddComponent<LevelManager>();
}

}  // namespace sw::support
