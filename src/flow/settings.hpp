#pragma once

#include <string>

#include "flow/game_settings.hpp"
#include "platform/component.hpp"
#include "track/spawn_data.hpp"

namespace sw {

// The one component that survives scene loads: it hands out the settings asset and keeps the
// retry memory of the level being played. It lives in memory only; a restart forgets it.
// The first one of a run also starts the outside services, and decides what hiding the app
// means: the game's clock stops.
class Settings final : public ComponentOf<Settings> {
public:
    GameSettings _settings;

    // The registered instance's asset, or null before there is one.
    static GameSettings* s(const Engine& engine);
    // The one the scene registered; asking before there is one is a wiring fault.
    static Settings& Instance(Engine& engine);

    SpawnData previousSpawnData;
    bool shouldLoadPreviousSetup = false;
    int attemptNum = 1;
    bool didShowMainMenu = false;

    Settings() = default;
    Settings(const Settings&) = default;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    void StartServices();
    void InitAttribution(const std::string& appToken);
    void InitCallback();
    void OnHideEngine(bool isGameShown);

    // The social service calls back with its engine; the app's visibility with this component.
    static void InitDone(void* engine);
    static void HideEngine(bool isGameShown, void* engine);
    static void VisibilityChanged(bool isGameShown, void* settings);
};

}  // namespace sw
