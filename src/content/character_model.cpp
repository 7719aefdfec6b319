/*
 * Assembles the runner's visible body and the crown from engine objects. Each body gets an
 * animator first, because its skin and both boots keep a pointer to it, then kinematic ragdoll
 * bones and a bone that carries the boots. The man and the woman are built by the same path, and a
 * ModelController receives both along with the hand points and the runner's collider. The boots'
 * smoke template lives in a slot of the engine's state, so every boot refers to the same one. The
 * crown is a separate root object with no link to the model.
 */
#include "content/character_model.hpp"

#include "content/particle_template.hpp"
#include "platform/animator.hpp"
#include "platform/engine.hpp"
#include "platform/mesh_renderer.hpp"
#include "platform/skinned_mesh_renderer.hpp"
#include "runner/boot.hpp"
#include "runner/crown_behaviour.hpp"
#include "runner/model_controller.hpp"
#include "runner/ragdoll_controller.hpp"

namespace sw::content {

namespace {

// Built once per engine, on first use.
struct SmokeTemplateSlot {
    Ref<GameObject> smoke;
};

// The boots hang from a bone one unit above the feet, so their smoke lands on the ground.
constexpr glm::vec3 kBootBone{0.f, 1.f, 0.f};
// Half the gap between the boots, which stand at x = -0.1 and x = 0.1.
constexpr float kFootSide = 0.1f;
// Measured from the boot bone at height 1, so a boot's origin ends 0.04 above the body's own
// origin. Changing kBootBone means changing this by the same amount.
constexpr float kFootDrop = -0.96f;
// Beside the hands that grip the bomb she holds above her head, so a prop shows past it.
constexpr glm::vec3 kLeftGrip{-0.4f, 1.2f, 0.3f};
constexpr glm::vec3 kRightGrip{0.4f, 1.2f, 0.3f};

// A grey puff that drifts up.
GameObject& SmokeTemplate(Engine& engine) {
    return KeptParticleTemplate(
        engine, engine.state.Get<SmokeTemplateSlot>().smoke, "BootSmoke",
        {30, 0.6f, 20.f, 1.6f, 0.7f, 0.35f, -0.6f, {0.55f, 0.55f, 0.58f, 0.8f}});
}

// The boot object holds the behaviour and its mesh hangs below as a child, skinned by the body's
// animator so that boots and body follow the same pose.
void AddBoot(Engine& engine, Transform& bone, Animator& animator, bool isRight) {
    GameObject& boot = engine.CreateGameObject(isRight ? "RightBoot" : "LeftBoot", &bone);
    boot.transform().localPosition = {(isRight ? 1.f : -1.f) * kFootSide, kFootDrop, 0.f};
    Boot& component = boot.AddComponent<Boot>();
    component.isRight = isRight;
    component.smokeParticles = &SmokeTemplate(engine);
    GameObject& mesh = engine.CreateGameObject("BootMesh", &boot.transform());
    SkinnedMeshRenderer& skinned = mesh.AddComponent<SkinnedMeshRenderer>();
    skinned.mesh = isRight ? "boot_right" : "boot_left";
    skinned.animator = &animator;
}

// A bone the ragdoll hands to physics: inert (and its collider off) while the animator poses
// the body.
void AddBone(Engine& engine, Transform& parent, const char* name, const glm::vec3& at,
             float radius) {
    GameObject& bone = engine.CreateGameObject(name, &parent);
    bone.transform().localPosition = at;
    Rigidbody& body = bone.AddComponent<Rigidbody>();
    // Kinematic and without gravity, the bone stays where its transform puts it instead of falling
    // away from the animated body.
    body.isKinematic = true;
    body.useGravity = false;
    bone.AddComponent<SphereCollider>().radius = radius;
}

// Builds one complete body under the model. The two bodies differ only in object name and skin
// mesh, so a bone or boot changed here changes for both.
GameObject& AddBodyModel(Engine& engine, Transform& model, const char* name, const char* mesh) {
    GameObject& body = engine.CreateGameObject(name, &model);
    Animator& animator = body.AddComponent<Animator>();
    body.AddComponent<RagdollController>();
    GameObject& skin = engine.CreateGameObject("Body", &body.transform());
    SkinnedMeshRenderer& skinned = skin.AddComponent<SkinnedMeshRenderer>();
    skinned.mesh = mesh;
    skinned.animator = &animator;
    AddBone(engine, body.transform(), "Hips", {0.f, 0.45f, 0.f}, 0.2f);
    AddBone(engine, body.transform(), "Head", {0.f, 0.98f, 0.f}, 0.15f);
    // The boots get a bone of their own, apart from the physics bones: it has no rigidbody or
    // collider.
    GameObject& bootBone = engine.CreateGameObject("Legs", &body.transform());
    bootBone.transform().localPosition = kBootBone;
    AddBoot(engine, bootBone.transform(), animator, false);
    AddBoot(engine, bootBone.transform(), animator, true);
    return body;
}

}  // namespace

void BuildCharacterModel(Engine& engine, GameObject& model, Collider& characterCollider) {
    GameObject& man = AddBodyModel(engine, model.transform(), "Man", "man");
    GameObject& woman = AddBodyModel(engine, model.transform(), "Woman", "woman");
    // The hand points are children of the woman, so they move with her body, and their offsets are
    // in her local space.
    GameObject& left = engine.CreateGameObject("LeftHand", &woman.transform());
    left.transform().localPosition = kLeftGrip;
    GameObject& right = engine.CreateGameObject("RightHand", &woman.transform());
    right.transform().localPosition = kRightGrip;

    // Added once both bodies and the hand points exist, since it takes pointers to all of them.
    ModelController& controller = model.AddComponent<ModelController>();
    controller.man = &man;
    controller.woman = &woman;
    controller.leftHand = &left.transform();
    controller.rightHand = &right.transform();
    controller.characterCollider = &characterCollider;
}

// With no parent given, the crown's local offsets below are measured from the world's origin.
void BuildCrown(Engine& engine) {
    GameObject& crown = engine.CreateGameObject("Crown");
    crown.AddComponent<CrownBehaviour>();
    // The band and its points float well above the start line, where the runner stands
    // before the run.
    GameObject& band = engine.CreateGameObject("Band", &crown.transform());
    band.transform().localPosition = {0.f, 3.4f, 0.f};
    band.transform().localScale = {0.6f, 0.18f, 0.6f};
    MeshRenderer& gold = band.AddComponent<MeshRenderer>();
    gold.material().color = {1.f, 0.8f, 0.15f, 1.f};
    for (int i = 0; i < 3; ++i) {
        GameObject& point = engine.CreateGameObject("Point", &crown.transform());
        // The points sit at x = -0.22, 0 and 0.22, evenly spread about the band's centre and 0.18
        // above it.
        point.transform().localPosition = {-0.22f + 0.22f * static_cast<float>(i), 3.58f, -0.25f};
        point.transform().localScale = glm::vec3(0.14f);
        point.transform().SetLocalEulerAngles({0.f, 0.f, 45.f});
        point.AddComponent<MeshRenderer>().material().color = {1.f, 0.85f, 0.2f, 1.f};
    }
    GameObject& jewel = engine.CreateGameObject("Jewel", &crown.transform());
    // Level with the band but slightly nearer the front than half its 0.6 depth, so the jewel
    // isn't buried inside it.
    jewel.transform().localPosition = {0.f, 3.4f, -0.31f};
    jewel.transform().localScale = glm::vec3(0.1f);
    MeshRenderer& red = jewel.AddComponent<MeshRenderer>();
    red.mesh = "sphere";
    red.material().color = {0.9f, 0.1f, 0.2f, 1.f};
}

}  // namespace sw::content
