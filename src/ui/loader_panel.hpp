#pragma once

#include "platform/component.hpp"
#include "platform/ui.hpp"

namespace sw {

// The main menu: when shown it brings in its background, title, buttons, glow and bottom
// strips in a chain of tweens; Hide plays the chain backwards and deactivates the panel.
class LoaderPanel final : public ComponentOf<LoaderPanel> {
public:
    Ref<RectTransform> GameName;
    Ref<RectTransform> PlayButton;
    Ref<RectTransform> SettingsButton;
    Ref<Image> Background;
    Ref<RectTransform> BGBottom1;
    Ref<RectTransform> BGBottom2;
    Ref<Image> Glow;

    void OnEnable() override;
    void OnDisable() override;

    void Prepare();
    void Show();
    void Hide();

    std::span<const Method> Methods() const override;

private:
    void ShowTitle();
    void ShowStrips();
    void ShowPlayButton();
    void HideStrips();
    void HideTitle();
    void HideBackground();
};

}  // namespace sw
