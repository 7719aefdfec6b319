/*
 * Assembles the player's screens as objects under one canvas: prompts, panels, settings button,
 * progress bar and, apart from the canvas, the confetti shower. BuildScreens adds the UIManager
 * first, because the panel builders and the settings button need it, and hands it the finished
 * panels and slider afterwards. The small helpers above it each create an element, dress it with
 * components and return it where the caller needs more. LevelManager gets only the shower from the
 * code here, and also goes to the main menu's builder.
 */
#include "content/screens.hpp"

#include "content/panels.hpp"
#include "content/sound.hpp"
#include "flow/level_manager.hpp"
#include "platform/button.hpp"
#include "platform/engine.hpp"
#include "platform/particle_system.hpp"
#include "platform/text_mesh.hpp"
#include "platform/ui.hpp"
#include "ui/level_state_hint.hpp"
#include "ui/ui_manager.hpp"

namespace sw::content {

namespace {

// Both anchors get the same point, so the element keeps a fixed size instead of stretching with
// its parent, and position is an offset from that point, with negative y going down.
GameObject& AddElement(Engine& engine, Transform& parent, const char* name, const glm::vec2& anchor,
                       const glm::vec2& position, const glm::vec2& size) {
    GameObject& element = engine.CreateGameObject(name, &parent);
    RectTransform& rect = element.AddComponent<RectTransform>();
    rect.anchorMin = rect.anchorMax = anchor;
    rect.anchoredPosition = position;
    rect.sizeDelta = size;
    return element;
}

// Below a phone's notch and clear of its rounded corners, in reference pixels.
constexpr float kSafeTop = 110.f;
constexpr glm::vec4 kOutlineColor{0.08f, 0.08f, 0.12f, 1.f};
constexpr glm::vec4 kButtonColor{1.f, 0.78f, 0.15f, 1.f};
constexpr glm::vec4 kIconColor{0.15f, 0.12f, 0.08f, 1.f};

// The offset y is measured from the parent's centre. The box is the same for every caption, so
// only the font size varies.
TextMesh& AddLabel(Engine& engine, Transform& parent, const char* text, float y, float size) {
    GameObject& label = AddElement(engine, parent, "Label", {0.5f, 0.5f}, {0.f, y}, {900.f, 120.f});
    TextMesh& mesh = label.AddComponent<TextMesh>();
    mesh.SetText(text);
    mesh.fontSize = size;
    mesh.outlineColor = kOutlineColor;
    return mesh;
}

// A pulsing prompt over the track while the level waits in that state.
void AddHint(Engine& engine, Transform& canvas, const char* text, float y,
             LevelManager::LevelState state) {
    TextMesh& label = AddLabel(engine, canvas, text, y, 90.f);
    label.gameObject().name = "Hint";
    // Fully transparent as built, so the prompt does not show before its LevelStateHint has acted
    // on it.
    label.color.w = 0.f;
    label.gameObject().AddComponent<LevelStateHint>().state = state;
}

// A full-screen, dimmed panel, hidden until the screen flow shows it.
GameObject& AddPanel(Engine& engine, Transform& canvas, const char* name, const char* title) {
    GameObject& panel =
        AddElement(engine, canvas, name, {0.5f, 0.5f}, {0.f, 0.f}, {1080.f, 1920.f});
    panel.AddComponent<Image>().color = {0.f, 0.f, 0.f, 0.55f};
    AddLabel(engine, panel.transform(), title, 300.f, 110.f);
    // Deactivating the panel hides its title too, as well as children added later, such as the
    // sound button.
    panel.SetActive(false);
    return panel;
}

// The settings button shows a gear: it opens the settings, it does not pause.
void AddSettingsButton(Engine& engine, Transform& canvas, UIManager& screens) {
    // The offset is -110 - 60 = -170 from the top edge; with half the 120 height above its centre,
    // the button's top lies exactly at kSafeTop.
    GameObject& button = AddElement(engine, canvas, "settings", {1.f, 1.f},
                                    {-100.f, -kSafeTop - 60.f}, {120.f, 120.f});
    button.AddComponent<Image>().color = kButtonColor;
    // The handler is bound by its name as text, so renaming it in UIManager means changing this
    // string as well.
    button.AddComponent<Button>().AddListener(screens, "_ActivateSettingsPanel");
    GameObject& icon =
        AddElement(engine, button.transform(), "Gear", {0.5f, 0.5f}, {0.f, 0.f}, {84.f, 84.f});
    Image& gear = icon.AddComponent<Image>();
    gear.sprite = "gear";
    gear.color = kIconColor;
}

}  // namespace

void BuildScreens(Engine& engine, GameObject& canvas, LevelManager& levelManager) {
    canvas.AddComponent<Canvas>();
    UIManager& screens = canvas.AddComponent<UIManager>();
    Transform& root = canvas.transform();
    // Under the panels, which cover the prompts when they open.
    AddHint(engine, root, "Tap to start", -420.f, LevelManager::LevelState::Intro);
    AddHint(engine, root, "Tap the wires!", 330.f, LevelManager::LevelState::LevelEnd);

    AddHudLevelNumber(engine, root);
    GameObject& complete = BuildLevelCompletePanel(engine, root, screens);
    GameObject& failed = BuildLevelFailedPanel(engine, root, screens);
    GameObject& menu = BuildMainMenu(engine, root, levelManager, screens);
    GameObject& settings = AddPanel(engine, root, "SettingsPanel", "Settings");
    AddSoundButton(engine, settings.transform());
    MakeSettingsPopup(engine, settings);
    AddSettingsButton(engine, root, screens);
    // AddSettingsButton returns nothing, so the button is looked up by name. This must come after
    // that call, and the name must stay the same in both places.
    AddButtonAnimation(*engine.Find("settings"));

    // Shares the settings button's centre line, 170 below the top. At 560 wide around the middle
    // of a 1080 canvas it ends at 820, clear of the button, which begins at 920.
    GameObject& progress =
        AddElement(engine, root, "Progress", {0.5f, 1.f}, {0.f, -kSafeTop - 60.f}, {560.f, 32.f});
    screens.progressSlider = &progress.AddComponent<Slider>();
    // The bar only displays progress; the player cannot drag it.
    screens.progressSlider->interactable = false;
    screens.levelCompletePanel = &complete;
    screens.levelFailedPanel = &failed;
    screens.mainMenuPanel = &menu;
    screens.settingsPanel = &settings;

    // The shower falls in front of the camera, wherever the level ends, in four colours.
    GameObject* camera = engine.Find("Main Camera");
    // With a main camera the shower is its child and moves along with it, so the camera has to
    // exist by now. Without one it becomes a root object, and the offset below is a fixed place in
    // the world.
    GameObject& shower = engine.CreateGameObject(
        "ConfettiShower", camera != nullptr ? &camera->transform() : nullptr);
    shower.transform().localPosition = {0.f, 2.2f, 5.f};
    const glm::vec4 colors[] = {{1.f, 0.85f, 0.3f, 1.f},
                                {1.f, 0.35f, 0.55f, 1.f},
                                {0.3f, 0.8f, 1.f, 1.f},
                                {0.45f, 0.95f, 0.45f, 1.f}};
    for (int i = 0; i < 4; ++i) {
        GameObject& part = engine.CreateGameObject("Confetti", &shower.transform());
        // The four emitters stand at x = -1.5, -0.5, 0.5 and 1.5, centred on the shower, one for
        // each entry in colors.
        part.transform().localPosition = {-1.5f + static_cast<float>(i), 0.f, 0.f};
        ParticleSystem& confetti = part.AddComponent<ParticleSystem>();
        confetti.burstCount = 45;
        confetti.startSpeed = 4.f;
        confetti.startSize = 0.12f;
        confetti.startLifetime = 2.5f;
        confetti.gravity = 3.f;
        confetti.startColor = colors[i];
    }
    // Switching off the parent silences all four emitters at once, so LevelManager needs just this
    // one pointer.
    shower.SetActive(false);
    levelManager.confettiShower = &shower;
    AddGamePlayScreen(engine, root);
}

}  // namespace sw::content
