#pragma once

#include "platform/component.hpp"
#include "platform/ui.hpp"

namespace sw {

// The elements of a result panel and the entry both result panels share: the background
// fades in while the ribbon, the level number, the feedback and the button pop in one after
// another.
struct LevelPanelElements {
    Ref<Transform> Level;
    Ref<Transform> Ribbon;
    Ref<Transform> Feedback;
    Ref<Transform> Button;
    Ref<Image> FadeOut;
    Ref<Image> Background;

    void Prepare() const;
    void Show(Engine& engine) const;
    // Covers the screen in the 0.3 s before the scene reloads.
    void FadeToBlack(Engine& engine) const;
};

// Shown after a win.
class LevelCompletedPanel final : public ComponentOf<LevelCompletedPanel> {
public:
    LevelPanelElements elements;

    void OnEnable() override;
    void Prepare() { elements.Prepare(); }
    void Show() { elements.Show(engine()); }
    void Hide() { elements.FadeToBlack(engine()); }

    std::span<const Method> Methods() const override;
};

// Shown after a loss; on Hide its feedback also flies off.
class LevelFailedPanel final : public ComponentOf<LevelFailedPanel> {
public:
    LevelPanelElements elements;

    void OnEnable() override;
    void Prepare() { elements.Prepare(); }
    void Show() { elements.Show(engine()); }
    void Hide();

    std::span<const Method> Methods() const override;
};

}  // namespace sw
