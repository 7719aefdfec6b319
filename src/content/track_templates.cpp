#include "content/track_templates.hpp"

#include "platform/mesh_renderer.hpp"
#include "platform/physics.hpp"
#include "track/gate.hpp"
#include "track/gate_trio.hpp"

namespace sw::content {

namespace {

GameObject& Template(Engine& engine, const char* name) {
    GameObject& object = engine.CreateTemplate(name);
    engine.DontDestroyOnLoad(object);
    return object;
}

BoxCollider& AddTrigger(GameObject& object, const glm::vec3& size, const glm::vec3& center) {
    auto& box = object.AddComponent<BoxCollider>();
    box.isTrigger = true;
    box.size = size;
    box.center = center;
    return box;
}

GameObject& AddPart(Engine& engine, Transform& parent, const char* name, const char* mesh,
                    const glm::vec3& at, const glm::vec3& scale) {
    GameObject& part = engine.CreateGameObject(name, &parent);
    part.transform().localPosition = at;
    part.transform().localScale = scale;
    part.AddComponent<MeshRenderer>().mesh = mesh;
    return part;
}

// One arch: a grey frame whose second material carries the gate's colour, pliers above the
// opening, and the black-gate sign shown instead of them on a trap.
void MakeGate(Engine& engine, Transform& row, float x) {
    GameObject& object = engine.CreateGameObject("Gate", &row);
    object.transform().localPosition = {x, 0.f, 0.f};
    AddTrigger(object, {1.8f, 2.5f, 0.4f}, {0.f, 1.25f, 0.f});
    Gate& gate = object.AddComponent<Gate>();
    gate.isRandomType = true;
    Transform& t = object.transform();
    MeshRenderer& arch =
        *AddPart(engine, t, "Arch", "gate_arch", {0.f, 0.f, 0.f}, {1.8f, 2.5f, 0.3f})
             .GetComponent<MeshRenderer>();
    arch.materials = {Material{{0.75f, 0.75f, 0.78f, 1.f}}, Material{}};
    gate.handles = {&arch};
    gate.plierObject = &AddPart(engine, t, "Pliers", "pliers", {0.f, 2.2f, 0.f}, glm::vec3(0.45f));
    GameObject& sign = AddPart(engine, t, "BlackGate", "skull", {0.f, 2.2f, 0.f}, glm::vec3(0.6f));
    sign.GetComponent<MeshRenderer>()->material().color = {0.08f, 0.08f, 0.09f, 1.f};
    gate.blackGateObject = &sign;
}

// Three gate arches side by side across the track.
GameObject& MakeGateRow(Engine& engine) {
    GameObject& row = Template(engine, "GateRow");
    for (int i = 0; i < 3; ++i) {
        MakeGate(engine, row.transform(), -2.f + 2.f * static_cast<float>(i));
    }
    row.AddComponent<GateTrio>();
    return row;
}

// A small grid of time pickups.
GameObject& MakeCollectibleSet(Engine& engine) {
    GameObject& set = Template(engine, "CollectibleSet");
    for (int i = 0; i < 3; ++i) {
        GameObject& pickup = engine.CreateGameObject("Collectible", &set.transform());
        pickup.tag = "Collectible";
        pickup.transform().localPosition = {-1.5f + 1.5f * static_cast<float>(i), 0.6f, 0.f};
        auto& sphere = pickup.AddComponent<SphereCollider>();
        sphere.isTrigger = true;
        sphere.radius = 0.45f;
    }
    return set;
}

// A puddle that slows the runner, half the track wide.
GameObject& MakeObstacle(Engine& engine) {
    GameObject& obstacle = Template(engine, "Obstacle");
    GameObject& puddle = engine.CreateGameObject("Puddle", &obstacle.transform());
    AddTrigger(puddle, {3.f, 0.2f, 3.f}, {0.f, 0.1f, 0.f});
    return obstacle;
}

GameObject& MakeLevelEnd(Engine& engine) {
    GameObject& end = Template(engine, "LevelEnd");
    AddTrigger(end, {2.f * kTrackHalfWidth + 2.f, 3.f, 1.f}, {0.f, 1.5f, 0.f});
    return end;
}

}  // namespace

const TrackTemplates& GetTrackTemplates(Engine& engine) {
    static TrackTemplates templates;
    // Refs of an earlier engine read as absent, so each engine builds its own set.
    if (!templates.gateRow) {
        templates.gateRow = &MakeGateRow(engine);
        templates.collectibleSet = &MakeCollectibleSet(engine);
        templates.obstacle = &MakeObstacle(engine);
        templates.levelEnd = &MakeLevelEnd(engine);
    }
    return templates;
}

}  // namespace sw::content
