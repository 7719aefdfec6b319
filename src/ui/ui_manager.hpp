#pragma once

#include "platform/component.hpp"
#include "platform/routine.hpp"
#include "platform/ui.hpp"

namespace sw {

// The screen flow of the gameplay scene: which panel shows and when, and the continue and
// retry taps that end a level screen by reloading the scene.
class UIManager final : public ComponentOf<UIManager> {
public:
    static Ref<UIManager> instance;
    static UIManager& Instance();

    Ref<GameObject> levelCompletePanel;
    Ref<GameObject> levelFailedPanel;
    Ref<GameObject> mainMenuPanel;
    Ref<GameObject> settingsPanel;
    Ref<Slider> progressSlider;
    bool isContinueButtonPressed = false;
    // The runner and the level end the bar measures between, found on first use.
    Ref<const Transform> progressRunner;
    Ref<const Transform> progressEnd;
    float progressStartZ = 0.f;

    void Awake() override;
    void Start() override;
    void Update() override;

    void _ActivateLevelCompletePanel();
    void _ActivateLevelFailedPanel();
    void _ActivateSettingsPanel();
    Routine ActivateLevelCompletePanel(float delayTime);
    Routine ActivateLevelFailedPanel(float delayTime);
    Routine ActivateSettingsPanel(float delayTime);
    void OnTapToContinue();
    void OnTapToRetry();
    void LoadNextLevel();
    void LoadCurrentLevel();
    void ReloadScene();
    void UpdateProgressUI();
    bool IsXGenDevice() const;

    std::span<const Method> Methods() const override;

private:
    void ShowMainMenu();
    void UpdateForDevice();
    void ShowPanel(const Ref<GameObject>& panel, const char* name);
};

}  // namespace sw
