#pragma once

#include <cmath>
#include <cstdint>
#include <functional>
#include <string>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <nlohmann/json.hpp>

#include "bomb/bomb.hpp"
#include "content/game_settings_asset.hpp"
#include "content/runner_rig.hpp"
#include "content/scenes.hpp"
#include "flow/level_manager.hpp"
#include "flow/settings.hpp"
#include "platform/camera.hpp"
#include "platform/engine.hpp"
#include "platform/prefs.hpp"
#include "platform/singleton.hpp"
#include "runner/camera_follow.hpp"
#include "runner/player_movement.hpp"

namespace sw::run_testing {

constexpr double kFrame = 1.0 / 60;
constexpr float kStep = 1.f / 60;
constexpr int kScreenWidth = 1080;
constexpr int kScreenHeight = 1920;
// A press this low starts the run; one this high (above 70 % of the screen) only steers.
constexpr float kStartPressY = 300.f;
constexpr float kSteerPressY = 1700.f;

// The runner rig (runner, bomb, camera, ground) with the level manager and the settings, but
// no track items: nothing but the test adds time to the bomb or ends the level.
inline void BuildBareTrack(Engine& engine) {
    engine.CreateGameObject("Settings").AddComponent<Settings>()._settings =
        content::MakeGameSettings();
    engine.CreateGameObject("LevelManager").AddComponent<LevelManager>();
    content::BuildRunnerRig(engine);
}

// A run on a fresh engine, stepped once so that every component has started.
class RunScene {
public:
    enum class Kind { BareTrack, Gameplay };

    explicit RunScene(Kind kind = Kind::BareTrack, uint64_t seed = 3) : engine(seed, storage) {
        if (kind == Kind::Gameplay) {
            engine.SetBuildList(content::BuildList());
            engine.LoadScene(content::kGameplayScene);
        } else {
            engine.SetBuildList({{"BareTrack", &BuildBareTrack}});
            engine.LoadScene(0);
        }
        Step();
        movementRef = engine.FindObjectOfType<PlayerMovement>();
        bombRef = engine.FindObjectOfType<Bomb>();
        followRef = engine.FindObjectOfType<CameraFollow>();
    }

    // One frame; `feed` reports the pointer events of that frame.
    void Step(const std::function<void(Input&)>& feed = nullptr) {
        engine.input.BeginFrame(kScreenWidth, kScreenHeight);
        if (feed) {
            feed(engine.input);
        }
        engine.Frame(kFrame);
    }

    void Steps(int frames) {
        for (int i = 0; i < frames; ++i) {
            Step();
        }
    }

    void StepSeconds(double seconds) { Steps(static_cast<int>(std::lround(seconds * 60))); }

    void Press(glm::vec2 at) {
        Step([at](Input& input) { input.PointerDown(at); });
    }

    // The held pointer moves sideways by dx pixels within one frame.
    void Drag(float dx) {
        Step([dx](Input& input) { input.PointerMove(input.mousePosition() + glm::vec2(dx, 0.f)); });
    }

    void Release() {
        Step([](Input& input) { input.PointerUp(input.mousePosition()); });
    }

    // A tap in the lower part of the screen: the run starts on the press frame.
    void StartRun() {
        Press({kScreenWidth / 2.f, kStartPressY});
        Release();
    }

    LevelManager& level() const { return (*FindInstance<LevelManager>(engine)); }
    PlayerMovement& movement() const { return *movementRef; }
    Transform& runner() const { return movementRef->transform(); }
    Bomb& bomb() const { return *bombRef; }
    CameraFollow& follow() const { return *followRef; }
    Camera& camera() const { return *followRef->cam; }

    size_t Count(const nlohmann::json& pattern) const {
        size_t count = 0;
        for (const std::string& line : engine.log.Lines()) {
            const nlohmann::json record = nlohmann::json::parse(line, nullptr, false);
            bool matches = true;
            for (const auto& [key, value] : pattern.items()) {
                matches = matches && record.contains(key) && record[key] == value;
            }
            count += matches ? 1 : 0;
        }
        return count;
    }

    MemoryPrefsStorage storage;
    Engine engine;

private:
    Ref<PlayerMovement> movementRef;
    Ref<Bomb> bombRef;
    Ref<CameraFollow> followRef;
};

}  // namespace sw::run_testing
