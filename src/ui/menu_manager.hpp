#pragma once

#include <string>

#include "platform/component.hpp"
#include "platform/input_field.hpp"
#include "platform/text_mesh.hpp"

namespace sw {

// The name-entry lobby: the player types a name and presses Go; the name is stored, the
// controls go away, opponents arrive one by one, and once three are in a "Starting race" text
// counts dots up to the gameplay scene.
class MenuManager final : public ComponentOf<MenuManager> {
public:
    // Stored names are cut to this many characters.
    static constexpr size_t kMaxNameLength = 16;

    Ref<InputField> inputField;
    Ref<GameObject> goButton;
    Ref<GameObject> EnemyHolder;
    Ref<TextMesh> loadingText;
    int activePlayers = 0;
    std::string dots;

    void Start() override;

    void GoButton();
    void LoadScene();

    std::span<const Method> Methods() const override;

private:
    void UpdateTextWithError(const std::string& message);
    void AddPlayer(int playerId);
    void ActivateNextPlayer();
    void ToggleButtons();
    void UpdateText();
    void UpdateTextForLoading();
    void PlayGoAnimation();
};

}  // namespace sw
