#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "bomb/bomb.hpp"
#include "bomb/diffuser.hpp"
#include "bomb/wire.hpp"
#include "content/bomb_templates.hpp"
#include "flow/game_settings.hpp"
#include "flow/level_manager.hpp"
#include "flow/settings.hpp"
#include "platform/engine.hpp"
#include "platform/prefs.hpp"
#include "platform/singleton.hpp"
#include "support/call_in_update.hpp"
#include "support/frames.hpp"
#include "support/level_bench.hpp"

// Small scene pieces shared by the tests of the wires, the gates and their rules.
namespace sw::test_scene {

// The settings asset's entry for a wire colour (as authored: the running game may reorder them).
inline ColorInfo InfoOf(WireType type) {
    static const GameSettings asset = content::MakeGameSettings();
    for (const ColorInfo& info : asset.colors) {
        if (info.type == type) {
            return info;
        }
    }
    return {};
}

using support::BuildLevelBench;

// The bomb with its diffuser and nothing more: it wires itself with nothing, so each test
// hangs the wires it needs.
inline GameObject& AddBareBomb(Engine& engine, Transform* parent = nullptr) {
    GameObject& bomb = engine.CreateGameObject("Bomb", parent);
    bomb.AddComponent<Bomb>();
    bomb.AddComponent<Diffuser>();
    return bomb;
}

// The level bench and a bare bomb.
inline void BuildBombBench(Engine& engine) {
    BuildLevelBench(engine);
    AddBareBomb(engine);
}

// A wire of that colour from the shipped template, hung under the level's diffuser.
inline Wire& AddWire(Engine& engine, WireType type) {
    GameObject& clone = engine.Instantiate(*content::GetWireTemplate(engine),
                                           &LevelManager::Instance(engine).diffuser->transform());
    Wire& wire = *clone.GetComponent<Wire>();
    wire.Init(InfoOf(type));
    return wire;
}

inline std::vector<Wire*> AddWires(Engine& engine, const std::vector<WireType>& types) {
    std::vector<Wire*> wires;
    for (WireType type : types) {
        wires.push_back(&AddWire(engine, type));
    }
    return wires;
}

// A bench scene loaded on a fresh engine and stepped once, so everything in it has started;
// `level` is stored before the load, otherwise the run is a first launch.
class WireBench {
public:
    explicit WireBench(uint64_t seed = 1, void (*build)(Engine&) = &BuildBombBench,
                       std::optional<int> level = std::nullopt)
        : engine(seed, storage) {
        if (level) {
            engine.prefs.SetInt(kLevelCountKey, *level);
        }
        engine.SetBuildList({{"Bench", build}});
        engine.LoadScene(0);
        Step();
    }

    void Step(int frames = 1) { support::Step(engine, frames); }
    void StartRun() { support::StartRun(engine); }

    Wire& AddWire(WireType type) { return test_scene::AddWire(engine, type); }
    std::vector<Wire*> AddWires(const std::vector<WireType>& types) {
        return test_scene::AddWires(engine, types);
    }

    Diffuser& diffuser() const { return *(*FindInstance<LevelManager>(engine)).diffuser; }
    LevelManager& level() const { return *FindInstance<LevelManager>(engine); }
    size_t CountOf(const char* type) const { return engine.log.OfType(type).size(); }

    MemoryPrefsStorage storage;
    Engine engine;
};

using support::CallInUpdate;

}  // namespace sw::test_scene
