#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <glm/vec2.hpp>
#include <nlohmann/json.hpp>

#include "content/scenes.hpp"
#include "flow/game_settings.hpp"
#include "flow/level_manager.hpp"
#include "platform/component.hpp"
#include "platform/engine.hpp"
#include "platform/prefs.hpp"
#include "platform/singleton.hpp"
#include "support/call_in_update.hpp"
#include "support/frames.hpp"
#include "support/log_records.hpp"

namespace sw::fixture {

using support::CallInUpdate;
using support::CountRecords;
using support::FindRecord;
using support::kFrame;
using support::kNotFound;
using support::kScreenHeight;
using support::kScreenWidth;
using support::Matches;
using support::ParseRecords;

// The gameplay scene as the game ships it, loaded on a fresh engine and stepped once, so every
// component has started. The store starts from `storedPrefs` (a restart) or empty, and `level`
// is written to it before the load; with neither the run is a first launch.
class GameplayRun {
public:
    explicit GameplayRun(uint64_t seed = 1, std::optional<int> level = std::nullopt,
                         std::optional<std::string> storedPrefs = std::nullopt)
        : storage(StorageHolding(std::move(storedPrefs))), engine(seed, storage) {
        if (level) {
            engine.prefs.SetInt(kLevelCountKey, *level);
        }
        engine.SetBuildList(content::BuildList());
        engine.LoadScene(content::kGameplayScene);
        Step();
    }

    void Step() {
        engine.input.BeginFrame(kScreenWidth, screenHeight);
        engine.Frame(kFrame);
    }

    // One frame in which the pointer goes down at that height (pixels up from the bottom).
    void PressAt(float y) {
        engine.input.BeginFrame(kScreenWidth, screenHeight);
        engine.input.PointerDown(glm::vec2(kScreenWidth / 2.f, y));
        engine.Frame(kFrame);
    }

    void Tap() { PressAt(300.f); }

    // Runs the call during the updates of one frame, where button presses and delayed calls
    // run in the game, so a scene load it asks for happens at the end of that frame.
    void InFrame(std::function<void()> call) {
        engine.CreateGameObject("InFrame").AddComponent<CallInUpdate>().call = std::move(call);
        Step();
    }

    // What a retry or a continue does: the same scene again, then its start frame.
    void Reload() {
        InFrame([this] { engine.ReloadActiveScene(); });
        Step();
    }

    // The last placed track, items and level end, without the record's clock stamp.
    nlohmann::json Layout() const {
        const nlohmann::json record = LastOfType("layout");
        return {{"items", record.value("items", nlohmann::json())},
                {"end_z", record.value("end_z", nlohmann::json())}};
    }

    LevelManager& level() const { return (*FindInstance<LevelManager>(engine)); }
    std::vector<nlohmann::json> Records() const { return ParseRecords(engine.log.Lines()); }
    nlohmann::json LastOfType(const char* type) const {
        std::vector<nlohmann::json> found = engine.log.OfType(type);
        return found.empty() ? nlohmann::json() : found.back();
    }

    int screenHeight = kScreenHeight;
    MemoryPrefsStorage storage;
    Engine engine;

private:
    static MemoryPrefsStorage StorageHolding(std::optional<std::string> text) {
        MemoryPrefsStorage held;
        held.stored = std::move(text);
        return held;
    }
};

}  // namespace sw::fixture
