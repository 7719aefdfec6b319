/*
 * Turns the level's won and lost events into panels and the player's taps into scene reloads.
 * Start subscribes to the events; each handler starts a routine that waits and then shows its
 * panel. A continue or retry tap sets one shared flag and schedules the reload by name, with the
 * level and attempt bookkeeping done before the scene goes. Apart from that, each update moves the
 * progress bar.
 */
#include "ui/ui_manager.hpp"

#include <algorithm>
#include <string_view>

#include "flow/level_manager.hpp"
#include "flow/settings.hpp"
#include "platform/camera.hpp"
#include "platform/engine.hpp"
#include "platform/singleton.hpp"
#include "runner/player_movement.hpp"
#include "track/level_end_controller.hpp"

namespace sw {

namespace {

constexpr float kLevelCompleteDelay = 1.7f;
constexpr float kLevelFailedDelay = 4.f;
constexpr float kSettingsDelay = 0.1f;
// Long enough for the button's own tap feedback to be seen before the scene goes.
constexpr float kReloadDelay = 0.3f;

// Phones whose screen shape wants a wider view.
constexpr std::string_view kWideScreenModels[] = {
    "iPhone10,6", "iPhone10,8", "iPhone11,2", "iPhone11,4", "iPhone11,6",
    "iPhone11,8", "iPhone12,1", "iPhone12,3", "iPhone12,5", "iPhone12,8",
};

}  // namespace

UIManager& UIManager::Instance(Engine& engine) {
    return RegisteredInstance<UIManager>(engine, "Canvas");
}

// A duplicate destroys its own object here, so it never starts.
void UIManager::Awake() {
    RegisterInstance(*this);
}

void UIManager::Start() {
    LevelManager& level = LevelManager::Instance(engine());
    level.GameWonEvent().Subscribe(*this, [this] { OpenLevelCompletePanel(); });
    level.GameLostEvent().Subscribe(*this, [this] { OpenLevelFailedPanel(); });
    Settings& settings = Settings::Instance(engine());
    // The flag is kept in Settings rather than here, because this component's scene is reloaded
    // after each level. The null check must come before the read of shouldUseLoader.
    if (!settings.didShowMainMenu && Settings::s(engine()) != nullptr &&
        Settings::s(engine())->shouldUseLoader) {
        ShowMainMenu();
    }
}

void UIManager::Update() {
    UpdateProgressUI();
}

void UIManager::OpenLevelCompletePanel() {
    StartRoutine(ActivateLevelCompletePanel(kLevelCompleteDelay));
}

void UIManager::OpenLevelFailedPanel() {
    StartRoutine(ActivateLevelFailedPanel(kLevelFailedDelay));
}

void UIManager::OpenSettingsPanel() {
    StartRoutine(ActivateSettingsPanel(kSettingsDelay));
}

// A panel that is not set is skipped and leaves no log record, so the log names only panels that
// were activated.
void UIManager::ShowPanel(const Ref<GameObject>& panel, const char* name) {
    if (panel) {
        panel->SetActive(true);
        engine().log.Record("panel", {{"name", name}});
    }
}

Routine UIManager::ActivateLevelCompletePanel(float delayTime) {
    co_await WaitForSeconds{delayTime};
    ShowPanel(levelCompletePanel, "levelComplete");
    // Looked up after the wait, and optional: a level without confetti still gets its panel.
    if (GameObject* confetti = LevelManager::Instance(engine()).confettiShower.Get()) {
        confetti->SetActive(true);
    }
}

Routine UIManager::ActivateLevelFailedPanel(float delayTime) {
    co_await WaitForSeconds{delayTime};
    ShowPanel(levelFailedPanel, "levelFailed");
}

Routine UIManager::ActivateSettingsPanel(float delayTime) {
    co_await WaitForSeconds{delayTime};
    ShowPanel(settingsPanel, "settings");
}

void UIManager::OnTapToContinue() {
    // One guard for both taps: after either, nothing acts again until the reload.
    if (isContinueButtonPressed) {
        return;
    }
    // Nothing in this class clears the flag; a newly created component starts with it false.
    isContinueButtonPressed = true;
    Invoke("LoadNextLevel", kReloadDelay);
}

void UIManager::OnTapToRetry() {
    if (isContinueButtonPressed) {
        return;
    }
    isContinueButtonPressed = true;
    Settings& settings = Settings::Instance(engine());
    // Counted before the report, so the first retry after attempt 1 is reported as attempt 2.
    settings.attemptNum += 1;
    engine().services.analytics->LevelRestart(LevelManager::Instance(engine()).currentLevel,
                                              settings.attemptNum);
    Invoke("LoadCurrentLevel", kReloadDelay);
}

// Passes the level and puts the attempt count back to 1 before the reload, so the new scene starts
// with both already updated. LoadCurrentLevel leaves both alone, which keeps the attempt count
// growing over retries.
void UIManager::LoadNextLevel() {
    LevelManager::Instance(engine()).LevelPassed();
    Settings::Instance(engine()).attemptNum = 1;
    ReloadScene();
}

void UIManager::LoadCurrentLevel() {
    ReloadScene();
}

void UIManager::ReloadScene() {
    engine().ReloadActiveScene();
}

// The share of the way from where the runner stood when the bar first saw it to the level
// end. A bar fixed at half would tell the player something false, so it follows the runner.
void UIManager::UpdateProgressUI() {
    if (!progressSlider) {
        return;
    }
    // The search repeats on each update until a runner exists. The start position is taken in the
    // same step, so the bar begins at 0 wherever the runner first stands.
    if (!progressRunner) {
        if (const PlayerMovement* runner = engine().FindObjectOfType<PlayerMovement>()) {
            progressRunner = &runner->transform();
            progressStartZ = progressRunner->position().z;
        }
    }
    if (!progressEnd) {
        if (const LevelEndController* end = engine().FindObjectOfType<LevelEndController>()) {
            progressEnd = &end->transform();
        }
    }
    // Stays 0 while either end is missing or the end is not ahead of the start, which also keeps
    // the division below from a zero span.
    float share = 0.f;
    if (progressRunner && progressEnd) {
        const float span = progressEnd->position().z - progressStartZ;
        if (span > 0.f) {
            // With a start at 10, an end at 210 and the runner at 60, the share is 50 / 200 =
            // 0.25; the clamp holds it at 1 once the runner is past the end.
            share = std::clamp((progressRunner->position().z - progressStartZ) / span, 0.f, 1.f);
        }
    }
    progressSlider->value = share;
}

// Compares the whole model string, so a model missing from the list counts as not wide.
bool UIManager::IsXGenDevice() const {
    for (std::string_view model : kWideScreenModels) {
        if (engine().deviceModel == model) {
            return true;
        }
    }
    return false;
}

void UIManager::ShowMainMenu() {
    ShowPanel(mainMenuPanel, "mainMenu");
    Settings::Instance(engine()).didShowMainMenu = true;
}

void UIManager::UpdateForDevice() {
    if (IsXGenDevice()) {
        if (Camera* camera = Camera::main(engine())) {
            // Adds to the current view instead of setting it, so each call widens it by another 5.
            camera->fieldOfView += 5.f;
        }
    }
}

std::span<const Component::Method> UIManager::Methods() const {
    // The three underscore names lead to the Open functions, which take no arguments and supply
    // the delay themselves; the routines need one passed in. The array is static because the
    // returned span only points at it.
    static const Method methods[] = {
        Method{"_ActivateLevelCompletePanel",
               &detail::CallMember<&UIManager::OpenLevelCompletePanel>},
        Method{"_ActivateLevelFailedPanel", &detail::CallMember<&UIManager::OpenLevelFailedPanel>},
        Method{"_ActivateSettingsPanel", &detail::CallMember<&UIManager::OpenSettingsPanel>},
        SW_METHOD(UIManager, OnTapToContinue),
        SW_METHOD(UIManager, OnTapToRetry),
        SW_METHOD(UIManager, LoadNextLevel),
        SW_METHOD(UIManager, LoadCurrentLevel),
        SW_METHOD(UIManager, ReloadScene),
        SW_METHOD(UIManager, UpdateProgressUI),
        SW_METHOD(UIManager, UpdateForDevice),
    };
    return methods;
}

}  // namespace sw
