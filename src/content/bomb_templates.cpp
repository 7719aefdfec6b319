/*
 * Builds the single wire that the bomb clones and keeps it in the engine's state. The first
 * request assembles the object tree, wires its parts into the Wire component and takes the spark
 * and burst effects from the shared effect templates; later requests return the same stored
 * reference. The root is marked to survive scene loads, so the stored reference outlives the scene
 * that first asked for it.
 */
#include "content/bomb_templates.hpp"

#include "bomb/diffuser.hpp"
#include "bomb/wire.hpp"
#include "content/effect_templates.hpp"
#include "platform/engine.hpp"
#include "platform/mesh_renderer.hpp"
#include "platform/physics.hpp"

namespace sw::content {

namespace {

// Built once per engine, on first use.
struct WireTemplateSlot {
    Ref<GameObject> wire;
};

// In the anchor's units: a wire is 0.12 long and 0.012 thick.
constexpr float kHalfLength = 0.05f;
// Thick enough to see and aim a fingertip at; the tap target is the wider collider.
constexpr float kThickness = 0.018f;

// Both halves and both root pieces come through here, so they share one mesh and thickness and
// differ only in height and length.
MeshRenderer& AddPiece(Engine& engine, Transform& parent, const char* name, float y, float length) {
    GameObject& piece = engine.CreateGameObject(name, &parent);
    piece.transform().localPosition = {0.f, y, 0.f};
    piece.transform().localScale = {kThickness, length, kThickness};
    MeshRenderer& renderer = piece.AddComponent<MeshRenderer>();
    renderer.mesh = "wire";
    return renderer;
}

GameObject& MakeWire(Engine& engine) {
    GameObject& root = engine.CreateTemplate("Wire");
    engine.DontDestroyOnLoad(root);
    root.layer = Diffuser::kWireLayer;
    auto& collider = root.AddComponent<BoxCollider>();
    collider.isTrigger = true;
    // Wider than the wire, so a fingertip finds it.
    collider.size = {0.02f, 2.f * kHalfLength + 0.02f, 0.02f};
    Wire& wire = root.AddComponent<Wire>();
    Transform& t = root.transform();
    // Each half is centred half its length from the middle: the top one at 0.025 with length 0.05
    // spans 0 to 0.05, and the bottom one mirrors it, so they meet at y = 0.
    wire.topWire = &AddPiece(engine, t, "Top", 0.5f * kHalfLength, kHalfLength).gameObject();
    wire.bottomWire = &AddPiece(engine, t, "Bottom", -0.5f * kHalfLength, kHalfLength).gameObject();
    // The root pieces cap the halves: centred at 0.055 with length 0.01, the top one spans 0.05 to
    // 0.06, which matches the collider's half height.
    wire.wireRoot = {&AddPiece(engine, t, "RootTop", kHalfLength + 0.005f, 0.01f),
                     &AddPiece(engine, t, "RootBottom", -kHalfLength - 0.005f, 0.01f)};

    GameObject& marker = engine.CreateGameObject("BlackMarker", &t);
    marker.transform().localPosition = {0.f, 0.f, -0.012f};
    marker.transform().localScale = glm::vec3(0.025f);
    marker.AddComponent<SpriteRenderer>().sprite = "skull";
    marker.SetActive(false);
    wire.blackWireImage = &marker;

    GameObject& cutPoint = engine.CreateGameObject("CutPoint", &t);
    wire.sparkPos = &cutPoint.transform();
    GameObject& plierTarget = engine.CreateGameObject("PlierTarget", &t);
    plierTarget.transform().localPosition = {0.f, 0.f, -0.02f};
    wire.plierTarget = &plierTarget.transform();

    const EffectTemplates& effects = GetEffectTemplates(engine);
    wire.sparkParticles = effects.sparks;
    wire.collectionParticles = effects.burst;
    return root;
}

}  // namespace

const Ref<GameObject>& GetWireTemplate(Engine& engine) {
    // Held by reference, so the assignment below fills the engine's own slot and the next call
    // skips the build.
    Ref<GameObject>& wire = engine.state.Get<WireTemplateSlot>().wire;
    if (!wire) {
        wire = &MakeWire(engine);
    }
    return wire;
}

}  // namespace sw::content
