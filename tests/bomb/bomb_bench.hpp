#pragma once

#include <functional>

#include "bomb/bomb.hpp"
#include "bomb/diffuser.hpp"
#include "content/game_settings_asset.hpp"
#include "flow/level_manager.hpp"
#include "flow/settings.hpp"
#include "platform/engine.hpp"

// Small scene pieces shared by the tests of the wires, the gates and their rules.
namespace sw::test_scene {

// The settings asset's entry for a wire colour (as authored: the running game may reorder them).
inline ColorInfo InfoOf(WireType type) {
    static const GameSettings asset = content::MakeGameSettings();
    for (const ColorInfo& info : asset.colors) {
        if (info.type == type) {
            return info;
        }
    }
    return {};
}

// Settings, a level manager without a track, and a bomb that wires itself with nothing: each
// test hangs the wires it needs.
inline void BuildBombBench(Engine& engine) {
    engine.CreateGameObject("Settings").AddComponent<Settings>()._settings =
        content::MakeGameSettings();
    engine.CreateGameObject("LevelManager").AddComponent<LevelManager>();
    GameObject& bomb = engine.CreateGameObject("Bomb");
    bomb.AddComponent<Bomb>();
    bomb.AddComponent<Diffuser>();
}

// Runs `call` once, from its first update: scene changes are safest inside a frame.
class RunInUpdate final : public ComponentOf<RunInUpdate> {
public:
    std::function<void()> call;

    void Update() override {
        if (call) {
            std::function<void()> once = std::move(call);
            call = nullptr;
            once();
        }
    }
};

}  // namespace sw::test_scene
