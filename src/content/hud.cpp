#include "content/hud.hpp"

#include "bomb/blinker.hpp"
#include "bomb/cell_feedback.hpp"
#include "bomb/collector.hpp"
#include "bomb/confetti_manager.hpp"
#include "bomb/danger_ui.hpp"
#include "bomb/requirement_ui_controller.hpp"
#include "bomb/requiremet_cell.hpp"
#include "platform/engine.hpp"
#include "platform/mesh_renderer.hpp"
#include "platform/particle_system.hpp"
#include "platform/text_mesh.hpp"
#include "platform/ui.hpp"

namespace sw::content {

namespace {

// A panic blink takes half a second on the countdown and a second on the overlay: the text
// is small and can flash fast, a full-screen flash that fast would tire the eye.
constexpr float kTimerBlinkSpeed = 4.f;
constexpr float kDangerBlinkSpeed = 2.f;
constexpr glm::vec4 kTimerPlateColor{0.12f, 0.12f, 0.14f, 1.f};
constexpr glm::vec4 kTimerPlateRedColor{0.85f, 0.12f, 0.10f, 1.f};
// Red edges over the whole screen; the vignette sprite keeps the middle clear at full alpha.
constexpr glm::vec4 kDangerColor{0.90f, 0.05f, 0.05f, 0.f};

// The row sits below the progress bar and clear of the settings button in the corner.
constexpr glm::vec2 kRowPosition{0.f, -330.f};
constexpr glm::vec2 kRowSize{1000.f, 140.f};
constexpr glm::vec2 kCellSize{120.f, 120.f};
constexpr float kCellSpacing = 150.f;
constexpr float kAmountFontSize = 72.f;

RectTransform& AddRect(GameObject& object, glm::vec2 anchorMin, glm::vec2 anchorMax,
                       glm::vec2 position, glm::vec2 size) {
    RectTransform& rect = object.AddComponent<RectTransform>();
    rect.anchorMin = anchorMin;
    rect.anchorMax = anchorMax;
    rect.anchoredPosition = position;
    rect.sizeDelta = size;
    return rect;
}

// Stretched over its parent's whole rectangle.
void Stretch(GameObject& object) {
    AddRect(object, {0.f, 0.f}, {1.f, 1.f}, {0.f, 0.f}, {0.f, 0.f});
}

GameObject& MakeCellTemplate(Engine& engine) {
    GameObject& cell = engine.CreateTemplate("RequirementCell");
    AddRect(cell, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.f, 0.f}, kCellSize);
    Image& background = cell.AddComponent<Image>();
    GameObject& amount = engine.CreateGameObject("Amount", &cell.transform());
    Stretch(amount);
    TextMesh& text = amount.AddComponent<TextMesh>();
    text.fontSize = kAmountFontSize;
    RequiremetCell& requirement = cell.AddComponent<RequiremetCell>();
    requirement.backgroundImage = &background;
    requirement.text = &text;
    cell.AddComponent<CellFeedback>();
    return cell;
}

void AddDangerOverlay(Engine& engine, Transform& canvas) {
    GameObject& overlay = engine.CreateGameObject("DangerOverlay", &canvas);
    Stretch(overlay);
    Image& image = overlay.AddComponent<Image>();
    image.sprite = "vignette";
    image.color = kDangerColor;
    overlay.AddComponent<DangerUI>().blinkSpeed = kDangerBlinkSpeed;
}

void AddHudPanel(Engine& engine, Transform& canvas) {
    GameObject& panel = engine.CreateGameObject("HudPanel", &canvas);
    AddRect(panel, {0.5f, 1.f}, {0.5f, 1.f}, kRowPosition, kRowSize);
    RequirementUiController& row = panel.AddComponent<RequirementUiController>();
    row.cellTemplate = &MakeCellTemplate(engine);
    row.cellSpacing = kCellSpacing;
}

void AddConfettiManager(Engine& engine) {
    GameObject& burst = engine.CreateTemplate("ConfettiBurst");
    ParticleSystem& particles = burst.AddComponent<ParticleSystem>();
    particles.burstCount = 60;
    particles.duration = 0.1f;
    particles.startLifetime = 1.6f;
    particles.startSpeed = 6.f;
    particles.startSize = 0.1f;
    particles.gravity = 4.f;
    particles.startColor = {1.f, 0.45f, 0.70f, 1.f};
    engine.CreateGameObject("ConfettiManager").AddComponent<ConfettiManager>().confetti = &burst;
}

}  // namespace

void BuildHud(Engine& engine, Transform& canvas) {
    // The overlay first, so the row draws over it and stays readable while it flashes.
    AddDangerOverlay(engine, canvas);
    AddHudPanel(engine, canvas);
    AddConfettiManager(engine);
}

void AddTimerBlinker(Engine& engine, GameObject& timer) {
    GameObject& plate = engine.CreateGameObject("TimerBackground", &timer.transform());
    // Just behind the text as the camera sees it.
    plate.transform().localPosition = {0.f, 0.f, 0.02f};
    plate.transform().localScale = {1.05f, 0.56f, 1.f};
    MeshRenderer& background = plate.AddComponent<MeshRenderer>();
    background.mesh = "quad";
    background.drawOnTop = true;
    background.material().color = kTimerPlateColor;
    Blinker& blinker = timer.AddComponent<Blinker>();
    blinker.blinkSpeed = kTimerBlinkSpeed;
    blinker.backgroundMesh = &background;
    blinker.normalColor = kTimerPlateColor;
    blinker.redColor = kTimerPlateRedColor;
}

void AddCollector(GameObject& runner) {
    runner.AddComponent<Collector>();
}

}  // namespace sw::content
