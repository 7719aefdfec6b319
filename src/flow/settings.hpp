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

    static GameSettings* s;
    static Ref<Settings> instance;
    static Settings& Instance();

    SpawnData previousSpawnData;
    bool shouldLoadPreviousSetup = false;
    int attemptNum = 1;
    bool didShowMainMenu = false;

    Settings() = default;
    Settings(const Settings&) = default;
    ~Settings() override;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    void StartServices();
    void InitAttribution(const std::string& appToken);
    void InitCallback();
    void OnHideEngine(bool isGameShown);

    static void InitDone(void* context);
    static void HideEngine(bool isGameShown, void* context);
};

}  // namespace sw
