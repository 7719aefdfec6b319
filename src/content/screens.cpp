#include "content/screens.hpp"

#include "content/panels.hpp"
#include "content/sound.hpp"
#include "flow/level_manager.hpp"
#include "platform/button.hpp"
#include "platform/particle_system.hpp"
#include "platform/text_mesh.hpp"
#include "platform/ui.hpp"
#include "ui/ui_manager.hpp"

namespace sw::content {

namespace {

GameObject& AddElement(Engine& engine, Transform& parent, const char* name, const glm::vec2& anchor,
                       const glm::vec2& position, const glm::vec2& size) {
    GameObject& element = engine.CreateGameObject(name, &parent);
    RectTransform& rect = element.AddComponent<RectTransform>();
    rect.anchorMin = rect.anchorMax = anchor;
    rect.anchoredPosition = position;
    rect.sizeDelta = size;
    return element;
}

void AddLabel(Engine& engine, Transform& parent, const char* text, float y, float size) {
    GameObject& label = AddElement(engine, parent, "Label", {0.5f, 0.5f}, {0.f, y}, {900.f, 120.f});
    TextMesh& mesh = label.AddComponent<TextMesh>();
    mesh.SetText(text);
    mesh.fontSize = size;
}

// A full-screen, dimmed panel, hidden until the screen flow shows it.
GameObject& AddPanel(Engine& engine, Transform& canvas, const char* name, const char* title) {
    GameObject& panel =
        AddElement(engine, canvas, name, {0.5f, 0.5f}, {0.f, 0.f}, {1080.f, 1920.f});
    panel.AddComponent<Image>().color = {0.f, 0.f, 0.f, 0.55f};
    AddLabel(engine, panel.transform(), title, 300.f, 110.f);
    panel.SetActive(false);
    return panel;
}

void AddButton(Engine& engine, Transform& parent, const char* name, const char* caption,
               const glm::vec2& anchor, const glm::vec2& position, const glm::vec2& size,
               Component& target, const char* method) {
    GameObject& button = AddElement(engine, parent, name, anchor, position, size);
    button.AddComponent<Image>().color = {1.f, 0.78f, 0.15f, 1.f};
    button.AddComponent<Button>().AddListener(target, method);
    AddLabel(engine, button.transform(), caption, 0.f, 70.f);
}

}  // namespace

void BuildScreens(Engine& engine, GameObject& canvas, LevelManager& levelManager) {
    canvas.AddComponent<Canvas>();
    UIManager& screens = canvas.AddComponent<UIManager>();
    Transform& root = canvas.transform();

    AddHudLevelNumber(engine, root);
    GameObject& complete = BuildLevelCompletePanel(engine, root, screens);
    GameObject& failed = BuildLevelFailedPanel(engine, root, screens);
    GameObject& menu = BuildMainMenu(engine, root, levelManager, screens);
    GameObject& settings = AddPanel(engine, root, "SettingsPanel", "Settings");
    AddSoundButton(engine, settings.transform());
    MakeSettingsPopup(engine, settings);
    AddButton(engine, root, "settings", "II", {1.f, 1.f}, {-90.f, -90.f}, {120.f, 120.f}, screens,
              "_ActivateSettingsPanel");
    AddButtonAnimation(*engine.Find("settings"));

    GameObject& progress =
        AddElement(engine, root, "Progress", {0.5f, 1.f}, {0.f, -60.f}, {600.f, 28.f});
    screens.progressSlider = &progress.AddComponent<Slider>();
    screens.progressSlider->interactable = false;
    screens.levelCompletePanel = &complete;
    screens.levelFailedPanel = &failed;
    screens.mainMenuPanel = &menu;
    screens.settingsPanel = &settings;

    GameObject& shower = engine.CreateGameObject("ConfettiShower");
    shower.transform().localPosition = {0.f, 6.f, 0.f};
    ParticleSystem& confetti = shower.AddComponent<ParticleSystem>();
    confetti.burstCount = 120;
    confetti.startSpeed = 5.f;
    confetti.startLifetime = 2.5f;
    confetti.gravity = 3.f;
    confetti.startColor = {1.f, 0.85f, 0.3f, 1.f};
    shower.SetActive(false);
    levelManager.confettiShower = &shower;
    AddGamePlayScreen(engine, root);
}

}  // namespace sw::content
