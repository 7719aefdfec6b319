#pragma once

#include <cmath>
#include <cstdint>
#include <functional>
#include <string>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <nlohmann/json.hpp>

#include "bomb/bomb.hpp"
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
#include "support/frames.hpp"
#include "support/level_bench.hpp"
#include "support/log_records.hpp"

namespace sw::run_testing {

using support::kFrame;
using support::kScreenHeight;
using support::kScreenWidth;
using support::kStartPressY;
using support::kSteerPressY;
using support::kStep;

// The runner rig (runner, bomb, camera, ground) with the level manager and the settings, but
// no track items: nothing but the test adds time to the bomb or ends the level.
inline void BuildBareTrack(Engine& engine) {
    support::BuildLevelBench(engine);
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

    void StepSeconds(double seconds) { support::StepSeconds(engine, seconds); }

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
        return support::CountRecords(support::ParseRecords(engine.log.Lines()), pattern);
    }

    MemoryPrefsStorage storage;
    Engine engine;

private:
    Ref<PlayerMovement> movementRef;
    Ref<Bomb> bombRef;
    Ref<CameraFollow> followRef;
};

}  // namespace sw::run_testing
