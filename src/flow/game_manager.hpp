#pragma once

#include "platform/component.hpp"

namespace sw {

// Loads the level scene that matches the stored level number. It survives scene loads, and
// each creation of one loads a level, so it belongs in a scene it does not load itself.
class GameManager final : public ComponentOf<GameManager> {
public:
    // The one the scene registered; asking before there is one is a wiring fault.
    static GameManager& Instance(Engine& engine);

    int currentLevel = 0;
    bool load = false;
    bool tutorialActive = false;

    void Awake() override;
    void Update() override;

    void GetCurrentLevel();
    void LoadCurrentLevel();
    // Stops the game's clock while the game is hidden (no service is handed this one).
    void OnHideEngine(bool isGameShown);

    std::span<const Method> Methods() const override;
};

}  // namespace sw
