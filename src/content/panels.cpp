/*
 * Builds the menu, result and play screens from objects with anchored rectangles, images, texts
 * and buttons. Small helpers make the elements, and the builders store pointers to the parts in
 * the component that animates them. Siblings are created back to front, since a later one draws
 * over an earlier one. Taps are wired by method name: to the UI manager for the flow and to a
 * panel's own component to close it.
 */
#include "content/panels.hpp"

#include "platform/button.hpp"
#include "platform/engine.hpp"
#include "platform/text_mesh.hpp"
#include "platform/ui.hpp"
#include "ui/button_animations.hpp"
#include "ui/game_play_screen.hpp"
#include "ui/level_number.hpp"
#include "ui/level_panel.hpp"
#include "ui/loader_panel.hpp"
#include "ui/panel_record.hpp"
#include "ui/popup_controller.hpp"
#include "ui/reward_animation.hpp"
#include "ui/score_slider.hpp"

namespace sw::content {

namespace {

constexpr glm::vec4 kButtonColor{1.f, 0.78f, 0.15f, 1.f};
constexpr glm::vec4 kMenuColor{0.12f, 0.15f, 0.30f, 1.f};
constexpr glm::vec4 kCardColor{0.13f, 0.17f, 0.33f, 1.f};
constexpr glm::vec4 kWonColor{0.20f, 0.72f, 0.38f, 1.f};
constexpr glm::vec4 kLostColor{0.88f, 0.26f, 0.20f, 1.f};
// The title is laid out at a fiftieth of its size: the menu grows it fifty-fold.
constexpr float kTitleGrowth = 50.f;

// Both anchors share one point, so the size delta is the element's whole size and the position is
// an offset from that point. With anchor {0.5, 0}, a 300-high strip placed at y 150 stands on the
// parent's bottom edge and reaches up to 300.
GameObject& AddRect(Engine& engine, Transform& parent, const char* name, glm::vec2 anchor,
                    glm::vec2 position, glm::vec2 size) {
    GameObject& object = engine.CreateGameObject(name, &parent);
    RectTransform& rect = object.AddComponent<RectTransform>();
    rect.anchorMin = rect.anchorMax = anchor;
    rect.anchoredPosition = position;
    rect.sizeDelta = size;
    return object;
}

// Anchors in opposite corners with no size delta stretch the element over its parent, whatever
// size the parent has.
GameObject& AddFull(Engine& engine, Transform& parent, const char* name) {
    GameObject& object = engine.CreateGameObject(name, &parent);
    RectTransform& rect = object.AddComponent<RectTransform>();
    rect.anchorMin = {0.f, 0.f};
    rect.anchorMax = {1.f, 1.f};
    rect.sizeDelta = {0.f, 0.f};
    return object;
}

// Returns the component, not its object, because callers keep the image's address in the field of
// an animating component.
Image& AddImage(GameObject& object, const glm::vec4& color, const char* sprite = "panel") {
    Image& image = object.AddComponent<Image>();
    image.color = color;
    image.sprite = sprite;
    return image;
}

TextMesh& AddText(GameObject& object, const char* text, float size) {
    TextMesh& mesh = object.AddComponent<TextMesh>();
    mesh.SetText(text);
    mesh.fontSize = size;
    return mesh;
}

// The caption goes on a stretched child, so it draws over the button's own image. No listener is
// attached here: until the caller adds one, a press does nothing.
GameObject& AddButton(Engine& engine, Transform& parent, const char* name, const char* caption,
                      glm::vec2 anchor, glm::vec2 position, glm::vec2 size) {
    GameObject& button = AddRect(engine, parent, name, anchor, position, size);
    AddImage(button, kButtonColor);
    button.AddComponent<Button>();
    AddText(AddFull(engine, button.transform(), "Label"), caption, 70.f);
    return button;
}

// The panel is switched off before the caller adds its other components and children, so they are
// all wired up by the time it is first shown.
GameObject& NewPanel(Engine& engine, Transform& canvas, const char* name, const char* record) {
    GameObject& panel = AddFull(engine, canvas, name);
    panel.AddComponent<PanelRecord>().panelName = record;
    panel.SetActive(false);
    return panel;
}

// What differs between the won and lost panels. `button` is the object's name, `caption` the words
// on it, and `tap` the name of the UI manager's method that a press calls.
struct ResultLook {
    const char* title;
    const char* feedback;
    glm::vec4 ribbon;
    const char* button;
    const char* caption;
    const char* tap;
};

// The elements both result panels share, in drawing order.
LevelPanelElements AddResultElements(Engine& engine, GameObject& panel, const ResultLook& look,
                                     UIManager& screens, Component& hider) {
    Transform& root = panel.transform();
    LevelPanelElements elements;
    elements.Background =
        &AddImage(AddRect(engine, root, "Background", {0.5f, 0.5f}, {0.f, 40.f}, {900.f, 1150.f}),
                  kCardColor);
    // The card spans y -535 to 615, so the ribbon, from 355 to 585, lies just inside its top edge.
    // At 980 wide against 900 it sticks out 40 on either side.
    GameObject& ribbon =
        AddRect(engine, root, "Ribbon", {0.5f, 0.5f}, {0.f, 470.f}, {980.f, 230.f});
    AddImage(ribbon, look.ribbon);
    AddText(AddFull(engine, ribbon.transform(), "Title"), look.title, 120.f);
    elements.Ribbon = &ribbon.transform();
    GameObject& level = AddRect(engine, root, "Level", {0.5f, 0.5f}, {0.f, 220.f}, {700.f, 120.f});
    AddText(level, "Level", 90.f);
    level.AddComponent<LevelNumber>().showWithText = true;
    elements.Level = &level.transform();
    GameObject& feedback =
        AddRect(engine, root, "Feedback", {0.5f, 0.5f}, {0.f, 40.f}, {800.f, 120.f});
    AddText(feedback, look.feedback, 76.f);
    elements.Feedback = &feedback.transform();
    GameObject& button = AddButton(engine, root, look.button, look.caption, {0.5f, 0.5f},
                                   {0.f, -360.f}, {560.f, 170.f});
    Button& press = *button.GetComponent<Button>();
    // One press does two things: it tells the screen flow what was chosen and closes the panel.
    // `hider` is the panel's own component, taken as a plain Component so that both panel classes
    // can share this function. The methods are given as strings, so renaming one means changing it
    // here too.
    press.AddListener(screens, look.tap);
    press.AddListener(hider, "Hide");
    AddButtonAnimation(button);
    elements.Button = &button.transform();
    // Created last, so that it lies over the card, the ribbon and the button. It starts fully
    // transparent and hides nothing until its alpha is raised.
    elements.FadeOut = &AddImage(AddFull(engine, root, "FadeOut"), {0.f, 0.f, 0.f, 0.f});
    return elements;
}

// Alpha is zero, so the glow cannot be seen as built.
constexpr glm::vec4 kRewardGlowColor{1.f, 0.86f, 0.40f, 0.f};
constexpr glm::vec4 kStarColor{1.f, 0.82f, 0.18f, 1.f};

// Behind the stars and the ribbon: a child of the card, so drawn after it and before the
// ribbon, and reaching out over the card's top edge.
Image& AddRewardGlow(Engine& engine, Transform& card) {
    // The offset counts from the card's centre, which is itself at y 40, so the glow is centred at
    // 600 in the panel. It spans 280 to 920 there, while the card ends at 615.
    return AddImage(
        AddRect(engine, card, "RewardGlow", {0.5f, 0.5f}, {0.f, 560.f}, {1300.f, 640.f}),
        kRewardGlowColor, "glow");
}

// Three stars along the ribbon's top edge, the middle one larger and higher; they grow with
// the ribbon they sit on.
void AddRewardStars(Engine& engine, Transform& ribbon, RewardAnimation& reward) {
    struct Star {
        glm::vec2 at;
        float size;
    };
    // Positions count from the ribbon's centre, and its top edge is at 115. The side stars span y
    // 55 to 205 and the middle one 65 to 265, so all three straddle that edge. They enter
    // `reward.stars` from left to right.
    for (const Star& star :
         {Star{{-230.f, 130.f}, 150.f}, Star{{0.f, 165.f}, 200.f}, Star{{230.f, 130.f}, 150.f}}) {
        GameObject& object =
            AddRect(engine, ribbon, "Star", {0.5f, 0.5f}, star.at, glm::vec2(star.size));
        AddImage(object, kStarColor, "star");
        reward.stars.emplace_back(&object.transform());
    }
}

// A bar that runs full, under the level number of the won panel.
void AddScoreBar(Engine& engine, Transform& card) {
    // An offset of -120 from the card's centre is -80 in the panel. That puts the bar between the
    // feedback line, which ends at -20, and the button, which begins at -275.
    GameObject& bar = AddRect(engine, card, "Score", {0.5f, 0.5f}, {0.f, -120.f}, {600.f, 40.f});
    bar.AddComponent<Slider>();
    ScoreSlider& score = bar.AddComponent<ScoreSlider>();
    score.fillImage = &AddImage(AddFull(engine, bar.transform(), "Fill"), kWonColor);
    score.fillSpeed = 2.f;
}

}  // namespace

// The object must already have its Button. Call this once per button, as each call adds another
// effect and another listener.
void AddButtonAnimation(GameObject& button) {
    button.GetComponent<Button>()->AddListener(button.AddComponent<ButtonAnimations>(), "Tap");
}

GameObject& BuildMainMenu(Engine& engine, Transform& canvas, LevelManager& levelManager,
                          UIManager& screens) {
    GameObject& menu = NewPanel(engine, canvas, "MainMenuPanel", "mainMenu");
    Transform& root = menu.transform();
    LoaderPanel& loader = menu.AddComponent<LoaderPanel>();
    // Dark at the edges and clear in the middle: the run starts on the first tap, while the
    // menu is still closing, and the runner must be seen from the start.
    loader.Background = &AddImage(AddFull(engine, root, "Background"), kMenuColor, "vignette");
    loader.Glow =
        &AddImage(AddRect(engine, root, "Glow", {0.5f, 0.5f}, {0.f, 380.f}, {1000.f, 700.f}),
                  {1.f, 0.80f, 0.35f, 0.9f}, "glow");
    // The rectangle is 18 by 4.4 and the font size 3.4. Scaled by fifty they become 900 by 220 and
    // 170, so both must be divided by the same factor.
    GameObject& title = AddRect(engine, root, "GameName", {0.5f, 0.5f}, {0.f, 380.f},
                                glm::vec2(900.f, 220.f) / kTitleGrowth);
    AddText(title, "Snipwire", 170.f / kTitleGrowth);
    loader.GameName = title.GetComponent<RectTransform>();
    GameObject& strip1 =
        AddRect(engine, root, "BGBottom1", {0.5f, 0.f}, {0.f, 150.f}, {1300.f, 300.f});
    AddImage(strip1, {0.96f, 0.46f, 0.18f, 1.f});
    loader.BGBottom1 = strip1.GetComponent<RectTransform>();
    // Stands on the bottom edge like the first strip but is only 110 high. Being created later, it
    // covers the lower part of the first and leaves the upper 190 visible.
    GameObject& strip2 =
        AddRect(engine, root, "BGBottom2", {0.5f, 0.f}, {0.f, 55.f}, {1300.f, 110.f});
    AddImage(strip2, {0.98f, 0.78f, 0.22f, 1.f});
    loader.BGBottom2 = strip2.GetComponent<RectTransform>();
    GameObject& play =
        AddButton(engine, root, "play", "Tap to play", {0.5f, 0.5f}, {0.f, -420.f}, {620.f, 170.f});
    // The press effect is the only listener this button gets. It neither starts the run nor closes
    // the menu; the subscription below does the closing.
    AddButtonAnimation(play);
    loader.PlayButton = play.GetComponent<RectTransform>();
    GameObject& settings = AddButton(engine, root, "menuSettings", "Settings", {0.5f, 0.5f},
                                     {0.f, 700.f}, {420.f, 130.f});
    settings.GetComponent<Button>()->AddListener(screens, "_ActivateSettingsPanel");
    AddButtonAnimation(settings);
    loader.SettingsButton = settings.GetComponent<RectTransform>();
    // The run starts on a tap anywhere low on the screen: the menu closes with it.
    levelManager.GameStartedEvent.Subscribe(loader, [&loader] {
        // The event can also come while the menu is not showing, and then there is nothing to
        // close. The captured reference outlives this function because the component belongs to
        // the menu object.
        if (loader.gameObject().activeInHierarchy()) {
            loader.Hide();
        }
    });
    return menu;
}

GameObject& BuildLevelCompletePanel(Engine& engine, Transform& canvas, UIManager& screens) {
    GameObject& panel = NewPanel(engine, canvas, "LevelCompletePanel", "levelComplete");
    LevelCompletedPanel& component = panel.AddComponent<LevelCompletedPanel>();
    RewardAnimation& reward = panel.AddComponent<RewardAnimation>();
    component.elements = AddResultElements(
        engine, panel,
        {"Defused!", "Well done!", kWonColor, "continue", "Continue", "OnTapToContinue"}, screens,
        component);
    // These extras hang on the card and the ribbon, so the shared elements must exist first. The
    // glow comes before the score bar, so that the bar draws over it.
    reward.glow = &AddRewardGlow(engine, component.elements.Background->transform());
    AddScoreBar(engine, component.elements.Background->transform());
    AddRewardStars(engine, *component.elements.Ribbon, reward);
    return panel;
}

// Uses the same layout as the won panel with other words and colour, and without the glow, bar and
// stars.
GameObject& BuildLevelFailedPanel(Engine& engine, Transform& canvas, UIManager& screens) {
    GameObject& panel = NewPanel(engine, canvas, "LevelFailedPanel", "levelFailed");
    LevelFailedPanel& component = panel.AddComponent<LevelFailedPanel>();
    component.elements = AddResultElements(
        engine, panel, {"Boom!", "So close!", kLostColor, "retry", "Retry", "OnTapToRetry"},
        screens, component);
    return panel;
}

// Active at load, so the pop-up's creation hides it; the screen flow then pops it in.
void MakeSettingsPopup(Engine& engine, GameObject& panel) {
    panel.AddComponent<PanelRecord>().panelName = "settings";
    PopupController& popup = panel.AddComponent<PopupController>();
    GameObject& close = AddButton(engine, panel.transform(), "closeSettings", "Close", {0.5f, 0.5f},
                                  {0.f, -300.f}, {420.f, 140.f});
    // Closing goes straight to the pop-up; the UI manager is not called.
    close.GetComponent<Button>()->AddListener(popup, "Hide");
    AddButtonAnimation(close);
    panel.SetActive(true);
}

void AddHudLevelNumber(Engine& engine, Transform& canvas) {
    // Hangs from the middle of the top edge: centred 125 below it and 70 high, the label takes up
    // the band from 90 to 160 below the edge.
    GameObject& label =
        AddRect(engine, canvas, "LevelLabel", {0.5f, 1.f}, {0.f, -125.f}, {400.f, 70.f});
    AddText(label, "Level", 50.f);
    label.AddComponent<LevelNumber>().showWithText = true;
}

void AddGamePlayScreen(Engine& engine, Transform& canvas) {
    GameObject& screen = AddFull(engine, canvas, "GamePlayScreen");
    // The image sits on the screen object itself and starts opaque, so the canvas is black until
    // the alpha held through `FadeIn` is lowered.
    screen.AddComponent<GamePlayScreen>().FadeIn = &AddImage(screen, {0.f, 0.f, 0.f, 1.f});
}

}  // namespace sw::content
