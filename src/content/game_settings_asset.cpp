#include "content/game_settings_asset.hpp"

namespace sw::content {

GameSettings MakeGameSettings() {
    GameSettings s;
    s.debugMode = false;
    s.shouldUseLoader = true;
    s.playerSpeed = 10.f;
    s.playerAcceleration = 15.f;
    s.jumpHeight = 0.f;
    // Saturated and bright so that good and bad read at a glance on a small screen.
    s.positiveColor = {0.18f, 0.80f, 0.35f, 1.f};
    s.negativeColor = {0.90f, 0.20f, 0.20f, 1.f};
    s.positiveBombLightColor = {0.25f, 1.f, 0.40f, 1.f};
    s.negativeBombLightColor = {1.f, 0.15f, 0.10f, 1.f};
    s.positiveTextColor = {0.30f, 1.f, 0.45f, 1.f};
    s.negativeTextColor = {1.f, 0.30f, 0.25f, 1.f};
    s.failOutcomeText = {"Boom!", "Too slow!", "So close!"};
    s.winOutcomeText = {"Defused!", "Great!", "Cool hands!"};
    // One entry per wire colour, black last: the bomb takes colours from the front.
    s.colors = {
        {WireType::yellow, {1.00f, 0.84f, 0.10f, 1.f}},
        {WireType::green, {0.20f, 0.78f, 0.30f, 1.f}},
        {WireType::blue, {0.12f, 0.40f, 0.92f, 1.f}},
        {WireType::purple, {0.62f, 0.30f, 0.85f, 1.f}},
        {WireType::black, {0.08f, 0.08f, 0.09f, 1.f}},
    };
    s.staticKeys = {kLevelCountKey, "gemCount", kPlayerNameKey};
    return s;
}

Settings& AddSettings(Engine& engine) {
    Settings& settings = engine.CreateGameObject("Settings").AddComponent<Settings>();
    settings._settings = MakeGameSettings();
    return settings;
}

}  // namespace sw::content
