/*
 * Fills the settings panel with a haptics button and a steering slider, and gives the scene its
 * day and night looks. Each part is built as child objects first, and pointers to them are then
 * handed to the component that switches between them.
 */
#include "content/player_options.hpp"

#include "content/runner_rig.hpp"
#include "content/ui_element.hpp"
#include "platform/button.hpp"
#include "platform/engine.hpp"
#include "platform/lighting_preset.hpp"
#include "platform/text_mesh.hpp"
#include "platform/ui.hpp"
#include "runner/sensitivity_ui.hpp"
#include "ui/haptic_manager.hpp"
#include "ui/lighting_manager.hpp"

namespace sw::content {

namespace {

void AddText(Engine& engine, Transform& parent, const char* text, const glm::vec2& at, float size) {
    GameObject& label = AddElement(engine, parent, "Label", at, {600.f, 100.f});
    TextMesh& mesh = label.AddComponent<TextMesh>();
    mesh.SetText(text);
    mesh.fontSize = size;
}

// The caption is a child of the face, so switching the face off hides its words too.
Image& AddFace(Engine& engine, Transform& button, const char* name, const char* caption,
               const glm::vec4& color) {
    GameObject& face = AddElement(engine, button, name, {0.f, 0.f}, {360.f, 140.f});
    Image& image = face.AddComponent<Image>();
    image.color = color;
    AddText(engine, face.transform(), caption, {0.f, 0.f}, 60.f);
    return image;
}

void AddHapticSwitch(Engine& engine, Transform& panel) {
    GameObject& button = AddElement(engine, panel, "haptic", {0.f, 0.f}, {360.f, 140.f});
    HapticManager& haptics = button.AddComponent<HapticManager>();
    haptics.hapticOnImage =
        &AddFace(engine, button.transform(), "HapticOn", "Haptics on", {0.35f, 0.8f, 0.4f, 1.f});
    haptics.hapticOffImage = &AddFace(engine, button.transform(), "HapticOff", "Haptics off",
                                      {0.55f, 0.55f, 0.58f, 1.f});
    // Both faces lie at the same spot and have the same size, so only one may be active at a time.
    // The switch starts out showing "on".
    haptics.hapticOffImage->gameObject().SetActive(false);
    // The press is taken by the parent object, not by a face, so it works whichever face is
    // showing.
    button.AddComponent<Button>().AddListener(haptics, "ToggleHaptic");
}

// The slider's range keeps steering usable at both ends; it starts at the rig's own gain.
void AddSensitivitySlider(Engine& engine, Transform& panel) {
    AddText(engine, panel, "Sensitivity", {0.f, -200.f}, 60.f);
    GameObject& bar = AddElement(engine, panel, "Sensitivity", {0.f, -300.f}, {600.f, 40.f});
    Slider& slider = bar.AddComponent<Slider>();
    slider.minValue = 0.05f;
    slider.maxValue = 0.3f;
    // 0.11 lies between the two limits, about a quarter of the way along the bar: 0.06 of a range
    // of 0.25. If the rig's gain is retuned, it should stay within them.
    slider.value = kDragSpeed;
    AddText(engine, bar.transform(), "", {0.f, -70.f}, 60.f);
    bar.AddComponent<SensitivityUI>();
}

}  // namespace

void BuildPlayerOptions(Engine& engine, Transform& settingsPanel) {
    AddHapticSwitch(engine, settingsPanel);
    AddSensitivitySlider(engine, settingsPanel);
}

// The manager's object comes first so that both looks can be its children. Its two pointers are
// filled in once the presets exist.
void BuildLighting(Engine& engine) {
    GameObject& lighting = engine.CreateGameObject("Lighting");
    LightingManager& manager = lighting.AddComponent<LightingManager>();
    GameObject& day = engine.CreateGameObject("Day", &lighting.transform());
    day.AddComponent<LightingPreset>().backgroundColor = {0.62f, 0.80f, 0.96f, 1.f};
    GameObject& night = engine.CreateGameObject("Night", &lighting.transform());
    night.AddComponent<LightingPreset>().backgroundColor = {0.06f, 0.08f, 0.2f, 1.f};
    manager.day = day.GetComponent<LightingPreset>();
    manager.night = night.GetComponent<LightingPreset>();
}

}  // namespace sw::content
