#pragma once

#include "platform/component.hpp"
#include "platform/routine.hpp"
#include "platform/ui.hpp"

namespace sw {

// The screen flow of the gameplay scene: which panel shows and when, and the continue and
// retry taps that end a level screen by reloading the scene.
class UIManager final : public ComponentOf<UIManager> {
public:
    // The one the scene registered; asking before there is one is a wiring fault.
    static UIManager& Instance(Engine& engine);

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

    // Called by name as "_ActivateLevelCompletePanel", "_ActivateLevelFailedPanel" and
    // "_ActivateSettingsPanel"; C++ reserves identifiers that start with an underscore and a
    // capital, so the functions themselves are named apart.
    void OpenLevelCompletePanel();
    void OpenLevelFailedPanel();
    void OpenSettingsPanel();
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
