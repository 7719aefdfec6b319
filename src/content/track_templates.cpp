#include "content/track_templates.hpp"

#include "platform/physics.hpp"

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

// Three gate arches side by side across the track.
GameObject& MakeGateRow(Engine& engine) {
    GameObject& row = Template(engine, "GateRow");
    for (int i = 0; i < 3; ++i) {
        GameObject& gate = engine.CreateGameObject("Gate", &row.transform());
        gate.transform().localPosition = {-2.f + 2.f * static_cast<float>(i), 0.f, 0.f};
        AddTrigger(gate, {1.8f, 2.5f, 0.4f}, {0.f, 1.25f, 0.f});
    }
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
