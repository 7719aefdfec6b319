#include "content/track_templates.hpp"

#include "platform/engine.hpp"
#include "platform/mesh_renderer.hpp"
#include "platform/particle_system.hpp"
#include "platform/physics.hpp"
#include "platform/text_mesh.hpp"
#include "track/collectible.hpp"
#include "track/collectible_set.hpp"
#include "track/gate.hpp"
#include "track/gate_trio.hpp"
#include "track/level_end_controller.hpp"
#include "track/pool.hpp"
#include "track/torch.hpp"
#include "ui/canvas_rotation.hpp"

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

// The pickup grid: three lanes 1.5 apart leave every pickup reachable on its own (the runner
// touches a pickup only closer than 0.85) and the track's edges free to dodge a full row;
// two rows 3 apart are 0.3 s of running, ample for the steering to switch lanes, and leave
// 7 units of clear track before the next item. At 0.55 a set holds 3.3 pickups on average
// and is empty about once in 120 sets.
constexpr int kPickupRows = 2;
constexpr int kPickupColumns = 3;
constexpr float kPickupRowSeparation = 3.f;
constexpr float kPickupColumnSeparation = 1.5f;
constexpr float kPickupChance = 0.55f;
constexpr float kPickupRadius = 0.45f;
// Pickups float at the runner's waist, the label above them.
constexpr float kPickupHeight = 0.7f;
// The distance from the camera within which a pickup's label keeps its size: near enough that
// the two rows of a set keep some air between their labels wherever they stand.
constexpr float kPickupLabelFullSizeWithin = 16.f;

// A time pickup drawing its value when placed: a sphere trigger, a model coloured by the
// value's sign and a label showing it. Its origin stays on the ground so the set's grid
// stands on the track.
GameObject& MakePickup(Engine& engine) {
    GameObject& pickup = Template(engine, "Collectible");
    pickup.tag = "Collectible";
    auto& sphere = pickup.AddComponent<SphereCollider>();
    sphere.isTrigger = true;
    sphere.radius = kPickupRadius;
    sphere.center = {0.f, kPickupHeight, 0.f};
    Collectible& collectible = pickup.AddComponent<Collectible>();
    collectible.isRandom = true;
    Transform& t = pickup.transform();
    GameObject& model = AddPart(engine, t, "Model", "pickup", {0.f, kPickupHeight, 0.f},
                                glm::vec3(2.f * kPickupRadius));
    collectible.modelMeshRenderers = {model.GetComponent<MeshRenderer>()};
    // The label turns to face the camera; text reads from behind its forward axis, so it is
    // turned round inside the turning canvas. It sits on the face of the disc, towards the
    // camera, so labels of pickups in a row never overlap, with a dark rim that reads on the disc
    // and on the track. Far ahead it shrinks faster than distance alone shrinks it, as the gap
    // to the row behind does, so the two rows' labels never touch either.
    GameObject& canvas = engine.CreateGameObject("LabelCanvas", &t);
    canvas.transform().localPosition = {0.f, kPickupHeight, -0.2f};
    canvas.AddComponent<CanvasRotation>();
    GameObject& label = engine.CreateGameObject("Label", &canvas.transform());
    label.transform().SetLocalEulerAngles({0.f, 180.f, 0.f});
    TextMesh& text = label.AddComponent<TextMesh>();
    text.fontSize = 0.55f;
    text.outlineColor = {0.05f, 0.05f, 0.08f, 1.f};
    text.fullSizeWithin = kPickupLabelFullSizeWithin;
    collectible.timeValueText3D = &text;
    return pickup;
}

GameObject& MakeCollectibleSet(Engine& engine) {
    GameObject& set = Template(engine, "CollectibleSet");
    CollectibleSet& grid = set.AddComponent<CollectibleSet>();
    grid.collectibleTemplate = &MakePickup(engine);
    grid.noOfRows = kPickupRows;
    grid.noOfColumns = kPickupColumns;
    grid.likelinessToSpawn = kPickupChance;
    grid.rowSeperation = kPickupRowSeparation;
    grid.columnSeperation = kPickupColumnSeparation;
    return set;
}

// The torch's flame reaches up to 2.05 above the ground: the fuse rises from 1.6 and leans
// back, so the last segment to pass through the flame is the highest one it reaches, the
// ninth, and a runner who brushes the torch is left with 8 s. Narrow enough that a runner a
// lane aside passes it untouched.
constexpr glm::vec3 kTorchAt{0.f, 0.f, 1.8f};
constexpr glm::vec3 kTorchFlameSize{0.5f, 1.05f, 0.5f};
constexpr glm::vec3 kTorchFlameCenter{0.f, 1.525f, 0.f};

// Flames licking up from the torch's bowl, and their glow.
void AddFlame(Engine& engine, Transform& torch) {
    GameObject& flame = engine.CreateGameObject("Flame", &torch);
    flame.transform().localPosition = {0.f, 1.8f, 0.f};
    ParticleSystem& particles = flame.AddComponent<ParticleSystem>();
    particles.loop = true;
    particles.burstCount = 0;
    particles.emissionRate = 45.f;
    particles.startLifetime = 0.5f;
    particles.startSpeed = 0.5f;
    particles.startSize = 0.3f;
    particles.gravity = -3.f;  // flames rise
    particles.startColor = {1.f, 0.55f, 0.12f, 0.85f};
    Light& glow = flame.AddComponent<Light>();
    glow.color = {1.f, 0.6f, 0.2f, 0.7f};
    glow.range = 7.f;
}

// A puddle that slows the runner, half the track wide, and just beyond it a torch that sets
// the bomb's fuse alight where it touches it.
GameObject& MakeObstacle(Engine& engine) {
    GameObject& obstacle = Template(engine, "Obstacle");
    GameObject& puddle = engine.CreateGameObject("Puddle", &obstacle.transform());
    AddTrigger(puddle, {3.f, 0.2f, 3.f}, {0.f, 0.1f, 0.f});
    puddle.AddComponent<Pool>();
    // Blue water with a lighter ring of ripples and a glossy highlight.
    const struct {
        const char* name;
        glm::vec3 at;
        glm::vec3 size;
        glm::vec4 color;
    } water[] = {
        {"Water", {0.f, 0.01f, 0.f}, {3.f, 0.02f, 3.f}, {0.2f, 0.5f, 0.92f, 1.f}},
        {"Ripple", {0.f, 0.02f, 0.f}, {2.2f, 0.02f, 2.2f}, {0.45f, 0.7f, 1.f, 1.f}},
        {"Deep", {0.f, 0.03f, 0.f}, {1.9f, 0.02f, 1.9f}, {0.16f, 0.45f, 0.88f, 1.f}},
        {"Shine", {-0.45f, 0.04f, 0.35f}, {0.7f, 0.02f, 0.35f}, {0.85f, 0.94f, 1.f, 1.f}},
    };
    for (const auto& part : water) {
        AddPart(engine, puddle.transform(), part.name, "puddle", part.at, part.size)
            .GetComponent<MeshRenderer>()
            ->material()
            .color = part.color;
    }
    GameObject& torch =
        AddPart(engine, obstacle.transform(), "Torch", "torch", kTorchAt, glm::vec3(1.f));
    AddTrigger(torch, kTorchFlameSize, kTorchFlameCenter);
    torch.AddComponent<Torch>();
    AddFlame(engine, torch.transform());
    return obstacle;
}

// The finish arch across the whole track, with a sign above it. The sign keeps scale 1: it
// grows back to that after showing "Finish".
GameObject& MakeLevelEnd(Engine& engine) {
    GameObject& end = Template(engine, "LevelEnd");
    AddTrigger(end, {2.f * kTrackHalfWidth + 2.f, 3.f, 1.f}, {0.f, 1.5f, 0.f});
    LevelEndController& controller = end.AddComponent<LevelEndController>();
    Transform& t = end.transform();
    AddPart(engine, t, "FinishArch", "level_end", {0.f, 0.f, 0.f},
            {2.f * kTrackHalfWidth + 1.f, 3.5f, 0.4f});
    GameObject& sign = AddPart(engine, t, "Sign", "sign", {0.f, 4.3f, 0.f}, glm::vec3(1.f));
    TextMesh& text = sign.AddComponent<TextMesh>();
    text.fontSize = 0.7f;
    // What the player has to do when arriving with wires left; "Finish" once defused.
    text.SetText("Cut the wires!");
    controller.levelEndText = &sign.transform();
    return end;
}

}  // namespace

const TrackTemplates& GetTrackTemplates(Engine& engine) {
    TrackTemplates& templates = engine.state.Get<TrackTemplates>();
    if (!templates.gateRow) {
        templates.gateRow = &MakeGateRow(engine);
        templates.collectibleSet = &MakeCollectibleSet(engine);
        templates.obstacle = &MakeObstacle(engine);
        templates.levelEnd = &MakeLevelEnd(engine);
    }
    return templates;
}

}  // namespace sw::content
