#include "ui/loader_panel.hpp"

#include "platform/engine.hpp"

namespace sw {

namespace {

// How far below the screen the strips wait.
constexpr float kStripDrop = 1000.f;
// The title is authored small and grows fifty-fold.
constexpr float kTitleScale = 50.f;
constexpr float kStepSeconds = 0.4f;
constexpr float kTitleSeconds = 1.f;

Tween Slide(Engine& engine, RectTransform& strip, float by) {
    return engine.tweens.To(strip, strip.anchoredPosition.y, strip.anchoredPosition.y + by,
                            kStepSeconds);
}

}  // namespace

void LoaderPanel::OnEnable() {
    Prepare();
    Show();
}

// Tweens go on while their objects are inactive, so the chain completes after a disabling.
// A panel going with its scene has nothing left to animate.
void LoaderPanel::OnDisable() {
    if (gameObject().IsAlive()) {
        Hide();
    }
}

void LoaderPanel::Prepare() {
    Background->color.w = 0.f;
    Glow->color.w = 0.f;
    BGBottom1->anchoredPosition.y -= kStripDrop;
    BGBottom2->anchoredPosition.y -= kStripDrop;
    GameName->transform().localScale = glm::vec3(0.f);
    PlayButton->transform().localScale = glm::vec3(0.f);
    SettingsButton->transform().localScale = glm::vec3(0.f);
}

void LoaderPanel::Show() {
    engine().tweens.Fade(*Background, Background->color, 1.f, kStepSeconds).OnComplete([this] {
        ShowTitle();
    });
}

void LoaderPanel::ShowTitle() {
    Tweens& tweens = engine().tweens;
    tweens.Scale(SettingsButton->transform(), 1.f, kStepSeconds).SetEase(Ease::InOutBack);
    tweens.Scale(GameName->transform(), kTitleScale, kTitleSeconds)
        .SetEase(Ease::OutBounce)
        .OnComplete([this] { ShowStrips(); });
}

// Each strip's end is read from where it is now, so it returns to where Prepare found it.
void LoaderPanel::ShowStrips() {
    engine().tweens.Fade(*Glow, Glow->color, 1.f, kStepSeconds);
    Slide(engine(), *BGBottom1, kStripDrop);
    Slide(engine(), *BGBottom2, kStripDrop).OnComplete([this] { ShowPlayButton(); });
}

void LoaderPanel::ShowPlayButton() {
    engine().tweens.Scale(PlayButton->transform(), 1.f, kStepSeconds).SetEase(Ease::OutBounce);
}

void LoaderPanel::Hide() {
    Tweens& tweens = engine().tweens;
    tweens.Scale(SettingsButton->transform(), 0.f, kStepSeconds).SetEase(Ease::InBack);
    tweens.Scale(PlayButton->transform(), 0.f, kStepSeconds)
        .SetEase(Ease::InBack)
        .OnComplete([this] { HideStrips(); });
}

void LoaderPanel::HideStrips() {
    engine().tweens.Fade(*Glow, Glow->color, 0.f, kStepSeconds);
    Slide(engine(), *BGBottom1, -kStripDrop);
    Slide(engine(), *BGBottom2, -kStripDrop).OnComplete([this] { HideTitle(); });
}

void LoaderPanel::HideTitle() {
    engine()
        .tweens.Scale(GameName->transform(), 0.f, kTitleSeconds)
        .SetEase(Ease::InBack)
        .OnComplete([this] { HideBackground(); });
}

void LoaderPanel::HideBackground() {
    engine().tweens.Fade(*Background, Background->color, 0.f, kStepSeconds).OnComplete([this] {
        gameObject().SetActive(false);
    });
}

std::span<const Component::Method> LoaderPanel::Methods() const {
    static const Method methods[] = {SW_METHOD(LoaderPanel, Hide)};
    return methods;
}

}  // namespace sw
