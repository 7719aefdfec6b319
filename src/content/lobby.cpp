/*
 * Lays out the lobby scene: settings, camera, then a canvas with the title, name field, Go button,
 * hidden opponents and a hidden loading line. MenuManager is the hub: it is created before the
 * button, which needs it as its listener, and then receives pointers to each piece it drives. The
 * text and box elements go through AddElement, which takes a parent, a position and a size.
 */
#include "content/lobby.hpp"

#include "content/game_settings_asset.hpp"
#include "content/ui_element.hpp"
#include "flow/settings.hpp"
#include "platform/animation.hpp"
#include "platform/button.hpp"
#include "platform/camera.hpp"
#include "platform/engine.hpp"
#include "platform/input_field.hpp"
#include "platform/text_mesh.hpp"
#include "platform/ui.hpp"
#include "ui/menu_manager.hpp"

namespace sw::content {

namespace {

// Each entry serves as both the object's name and the label shown on it.
constexpr const char* kOpponents[] = {"Mia", "Leo", "Ava", "Kai"};
constexpr glm::vec4 kFieldColor{1.f, 1.f, 1.f, 0.9f};
constexpr glm::vec4 kGoColor{1.f, 0.78f, 0.15f, 1.f};
constexpr glm::vec4 kOpponentColor{0.3f, 0.55f, 0.95f, 1.f};
constexpr glm::vec4 kDarkText{0.1f, 0.1f, 0.14f, 1.f};

// The label box is 900 by 120 whatever the font size, and the returned mesh lets callers recolour
// or hide the text.
TextMesh& AddText(Engine& engine, Transform& parent, const char* text, const glm::vec2& at,
                  float size) {
    GameObject& label = AddElement(engine, parent, "Label", at, {900.f, 120.f});
    TextMesh& mesh = label.AddComponent<TextMesh>();
    mesh.SetText(text);
    mesh.fontSize = size;
    return mesh;
}

InputField& AddNameField(Engine& engine, Transform& canvas) {
    GameObject& field = AddElement(engine, canvas, "NameField", {0.f, 200.f}, {760.f, 150.f});
    // Placed 130 above the field's centre, which clears the field's top edge at 75.
    AddText(engine, field.transform(), "Your name", {0.f, 130.f}, 60.f);
    field.AddComponent<Image>().color = kFieldColor;
    InputField& input = field.AddComponent<InputField>();
    // Taken from MenuManager, so the field and the menu share one limit on name length.
    input.characterLimit = MenuManager::kMaxNameLength;
    // Starts empty and is handed to the field as its text component, apart from the caption above.
    TextMesh& shown = AddText(engine, field.transform(), "", {0.f, 0.f}, 80.f);
    shown.color = kDarkText;
    input.textComponent = &shown;
    return input;
}

GameObject& AddGoButton(Engine& engine, Transform& canvas, MenuManager& menu) {
    GameObject& go = AddElement(engine, canvas, "go", {0.f, -20.f}, {420.f, 170.f});
    go.AddComponent<Image>().color = kGoColor;
    // The press is bound by method name, so the string has to match MenuManager's GoButton.
    go.AddComponent<Button>().AddListener(menu, "GoButton");
    Animation& punch = go.AddComponent<Animation>();
    punch.length = 0.3f;
    punch.scaleBy = 0.15f;
    AddText(engine, go.transform(), "Go", {0.f, 0.f}, 90.f);
    return go;
}

// The opponents wait, hidden, in a row near the bottom of the screen.
GameObject& AddOpponents(Engine& engine, Transform& canvas) {
    GameObject& holder = AddElement(engine, canvas, "EnemyHolder", {0.f, -520.f}, {1000.f, 200.f});
    for (size_t i = 0; i < std::size(kOpponents); ++i) {
        // Four opponents land at x = -360, -120, 120 and 360, centred in the holder. A fifth would
        // land at 600, outside the holder's half width of 500, so a longer list needs new spacing.
        const float x = -360.f + 240.f * static_cast<float>(i);
        GameObject& opponent =
            AddElement(engine, holder.transform(), kOpponents[i], {x, 0.f}, {200.f, 200.f});
        opponent.AddComponent<Image>().color = kOpponentColor;
        AddText(engine, opponent.transform(), kOpponents[i], {0.f, 0.f}, 56.f);
        // Each opponent is switched off on its own while the holder stays active, so they can be
        // shown one at a time.
        opponent.SetActive(false);
    }
    return holder;
}

}  // namespace

void BuildLobby(Engine& engine) {
    AddSettings(engine);
    GameObject& camera = engine.CreateGameObject("Main Camera");
    camera.tag = "MainCamera";
    camera.AddComponent<Camera>();

    GameObject& canvas = engine.CreateGameObject("Canvas");
    canvas.AddComponent<Canvas>();
    Transform& root = canvas.transform();
    AddText(engine, root, "Snipwire", {0.f, 620.f}, 130.f);
    MenuManager& menu = engine.CreateGameObject("MenuManager").AddComponent<MenuManager>();
    menu.inputField = &AddNameField(engine, root);
    menu.goButton = &AddGoButton(engine, root, menu);
    menu.EnemyHolder = &AddOpponents(engine, root);
    TextMesh& loading = AddText(engine, root, "", {0.f, -250.f}, 70.f);
    // Hidden and empty from the start; the menu gets the pointer below and can reach it while it
    // is inactive.
    loading.gameObject().SetActive(false);
    menu.loadingText = &loading;
}

}  // namespace sw::content
