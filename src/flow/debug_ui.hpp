#pragma once

#include "platform/component.hpp"

namespace sw {

// The developer's level jump: its buttons step the stored level number and reload the scene.
// Shown only when the settings asset is in debug mode.
class DebugUI final : public ComponentOf<DebugUI> {
public:
    void Start() override;

    void LoadPreviousLevel();
    void LoadNextLevel();

    std::span<const Method> Methods() const override;

private:
    int GetLevel();
    void SetLevel(int level);
    void ReloadScene();
};

}  // namespace sw
