#include "content/runner_rig.hpp"

#include "bomb/bomb.hpp"
#include "bomb/bomb_light.hpp"
#include "bomb/diffuser.hpp"
#include "bomb/orvex_rope.hpp"
#include "bomb/rope_component.hpp"
#include "bomb/rope_fire.hpp"
#include "content/bomb_templates.hpp"
#include "content/character_model.hpp"
#include "content/effect_templates.hpp"
#include "content/hud.hpp"
#include "content/model_rig.hpp"
#include "content/track_templates.hpp"
#include "platform/animator.hpp"
#include "platform/camera.hpp"
#include "platform/camera_shake.hpp"
#include "platform/engine.hpp"
#include "platform/mesh_renderer.hpp"
#include "platform/particle_system.hpp"
#include "platform/physics.hpp"
#include "platform/text_mesh.hpp"
#include "runner/camera_follow.hpp"
#include "runner/player_movement.hpp"

namespace sw::content {

namespace {

// The camera looks down at the runner from behind and above.
constexpr float kCameraPitch = 25.f;
constexpr glm::vec3 kFollowOffset{0.f, 6.f, -8.f};
// At the level end the camera comes down close over the bomb, so its wires fill the lower half
// of the screen for the fingertip.
constexpr glm::vec3 kLevelEndOffset{0.f, 3.3f, -1.7f};
constexpr float kFollowSpeed = 30.f;
constexpr float kTrackLength = 600.f;

void BuildGround(Engine& engine) {
    GameObject& ground = engine.CreateGameObject("Track");
    ground.tag = kTrackTag;
    auto& box = ground.AddComponent<BoxCollider>();
    box.size = {2.f * kTrackHalfWidth + 1.f, 1.f, kTrackLength};
    box.center = {0.f, -0.5f, kTrackLength * 0.5f - 20.f};
}

void AddConfetti(Engine& engine, Bomb& bomb) {
    const glm::vec4 colors[] = {{1.f, 0.3f, 0.5f, 1.f}, {0.3f, 0.8f, 1.f, 1.f}};
    for (int side = 0; side < 2; ++side) {
        GameObject& effect = engine.CreateGameObject("Confetti", &bomb.transform());
        effect.transform().localPosition = {side == 0 ? -0.4f : 0.4f, 0.4f, 0.f};
        ParticleSystem& particles = effect.AddComponent<ParticleSystem>();
        particles.burstCount = 40;
        particles.startSpeed = 4.f;
        particles.startLifetime = 1.5f;
        particles.startColor = colors[side];
        effect.SetActive(false);
        bomb.confetti.emplace_back(&effect);
    }
}

// Three lamps along the top of the bomb, green from the start.
void AddBombLights(Engine& engine, Transform& bomb, Diffuser& diffuser) {
    for (int i = 0; i < 3; ++i) {
        GameObject& lamp = engine.CreateGameObject("BombLight", &bomb);
        lamp.transform().localPosition = {-0.2f + 0.2f * static_cast<float>(i), 0.32f, -0.15f};
        lamp.transform().localScale = glm::vec3(0.08f);
        lamp.AddComponent<MeshRenderer>().mesh = "sphere";
        engine.CreateGameObject("Glow", &lamp.transform()).AddComponent<Light>();
        GameObject& cross = engine.CreateGameObject("Cross", &lamp.transform());
        cross.transform().localPosition = {0.f, 0.f, -0.6f};
        cross.AddComponent<SpriteRenderer>().sprite = "cross";
        diffuser.bombLights.emplace_back(&lamp.AddComponent<BombLight>());
    }
}

// The fuse stands up from the top of the bomb, leaning back towards the camera. Its segments
// are the fuse's first children, from the bomb outwards, as the torch reads a segment's place
// among its siblings as its index. 26 segments of a second each show every second of a 25 s
// countdown. The segments carry no bodies: they move with the runner's.
constexpr int kFuseSegments = 26;
constexpr glm::vec3 kFuseBase{0.f, 0.3f, -0.05f};
constexpr glm::vec3 kFuseStep{0.f, 0.055f, -0.03f};
constexpr float kFuseSegmentSize = 0.06f;

void AddFuse(Engine& engine, Bomb& bomb) {
    GameObject& fuse = engine.CreateGameObject("Fuse", &bomb.transform());
    OrvexRope& rope = fuse.AddComponent<OrvexRope>();
    rope.secondsPerComponent = 1.f;
    rope.collectionWindow = 1.5f;
    rope.bomb = &bomb;
    for (int i = 0; i < kFuseSegments; ++i) {
        GameObject& segment = engine.CreateGameObject("Segment", &fuse.transform());
        segment.tag = "Rope";
        segment.transform().localPosition = kFuseBase + static_cast<float>(i) * kFuseStep;
        segment.transform().localScale = glm::vec3(kFuseSegmentSize);
        MeshRenderer& renderer = segment.AddComponent<MeshRenderer>();
        renderer.mesh = "cube";
        renderer.material().color = {0.6f, 0.27f, 0.05f, 1.f};
        segment.AddComponent<SphereCollider>().isTrigger = true;
        segment.AddComponent<RopeComponent>();
    }
    GameObject& flame = engine.CreateGameObject("Flame", &fuse.transform());
    flame.transform().localPosition = kFuseBase + static_cast<float>(kFuseSegments - 1) * kFuseStep;
    flame.AddComponent<RopeFire>();
    ParticleSystem& particles = flame.AddComponent<ParticleSystem>();
    particles.loop = true;
    particles.burstCount = 0;
    particles.emissionRate = 40.f;
    particles.startLifetime = 0.3f;
    particles.startSpeed = 0.4f;
    particles.startSize = 0.08f;
    particles.gravity = -1.5f;  // sparks drift up
    particles.startColor = {1.f, 0.75f, 0.2f, 1.f};
}

Transform& BuildBomb(Engine& engine, Transform& runner) {
    GameObject& object = engine.CreateGameObject("Bomb", &runner);
    object.transform().localPosition = {0.f, 1.3f, 0.45f};
    MeshRenderer& body = object.AddComponent<MeshRenderer>();
    body.mesh = "bomb";
    body.material().color = {0.2f, 0.2f, 0.23f, 1.f};
    Bomb& bomb = object.AddComponent<Bomb>();
    Diffuser& diffuser = object.AddComponent<Diffuser>();
    const EffectTemplates& effects = GetEffectTemplates(engine);
    bomb.textFeedback = effects.timeFeedback;
    bomb.explosionParticles = effects.explosion;
    bomb.wireTemplate = GetWireTemplate(engine);

    // The wires hang across the side of the bomb that faces the camera.
    GameObject& anchor = engine.CreateGameObject("Wires", &object.transform());
    anchor.transform().localPosition = {0.f, 0.f, -0.32f};
    anchor.transform().localScale = glm::vec3(kWireAnchorScale);
    bomb.wireTransform1 = &anchor.transform();
    AddBombLights(engine, object.transform(), diffuser);

    GameObject& timer = engine.CreateGameObject("Timer", &object.transform());
    // Above the bomb, large, and drawn over everything: the fuse passes behind it.
    timer.transform().localPosition = {0.f, 0.7f, 0.f};
    TextMesh& text = timer.AddComponent<TextMesh>();
    text.fontSize = 0.8f;
    text.drawOnTop = true;
    bomb.timeTextMesh = &text;
    AddTimerBlinker(engine, timer);
    AddConfetti(engine, bomb);
    AddFuse(engine, bomb);
    return object.transform();
}

Transform& BuildRunner(Engine& engine) {
    GameObject& runner = engine.CreateGameObject("Player");
    CapsuleCollider& collider = AddRunnerBody(runner);
    PlayerMovement& movement = runner.AddComponent<PlayerMovement>();
    movement.movementSpeed = kRunSpeed;
    movement.dragspeed = kDragSpeed;
    movement.dragIncrementSpeed = kDragIncrementSpeed;
    AddCollector(runner);

    GameObject& model = engine.CreateGameObject("Model", &runner.transform());
    model.AddComponent<Animator>();
    BuildCharacterModel(engine, model, collider);
    BuildBomb(engine, model.transform());
    BuildModelRig(engine, model);
    return runner.transform();
}

// Streaks rushing past the camera, off until something asks for them.
GameObject& AddSpeedLines(Engine& engine, Transform& camera) {
    GameObject& lines = engine.CreateGameObject("SpeedLines", &camera);
    lines.transform().localPosition = {0.f, -1.f, 9.f};
    ParticleSystem& particles = lines.AddComponent<ParticleSystem>();
    particles.loop = true;
    particles.burstCount = 0;
    particles.emissionRate = 45.f;
    particles.startLifetime = 0.45f;
    particles.startSpeed = 7.f;
    particles.startSize = 0.035f;
    particles.gravity = 0.f;
    particles.startColor = {1.f, 1.f, 1.f, 0.7f};
    particles.streakLength = 2.5f;
    lines.SetActive(false);
    return lines;
}

void BuildCamera(Engine& engine, Transform& runner) {
    GameObject& object = engine.CreateGameObject("Main Camera");
    object.tag = "MainCamera";
    object.transform().SetLocalEulerAngles({kCameraPitch, 0.f, 0.f});
    Camera& camera = object.AddComponent<Camera>();
    camera.fieldOfView = 60.f;
    object.AddComponent<CameraShake>();
    CameraFollow& follow = object.AddComponent<CameraFollow>();
    follow.offset = kFollowOffset;
    follow.levelEndOffset = kLevelEndOffset;
    follow.followSpeed = kFollowSpeed;
    follow.player = &runner;
    follow.speedParticles.emplace_back(&AddSpeedLines(engine, object.transform()));
    // Start where following would put it, so the first frames show the runner framed.
    const glm::vec3 up = object.transform().up();
    glm::vec3 start = runner.position() + kFollowOffset.y * up;
    start.z = runner.position().z + kFollowOffset.z;
    object.transform().SetPosition(start);
}

}  // namespace

CapsuleCollider& AddRunnerBody(GameObject& runner) {
    runner.tag = "Player";
    Rigidbody& body = runner.AddComponent<Rigidbody>();
    body.isKinematic = true;
    body.useGravity = false;
    CapsuleCollider& collider = runner.AddComponent<CapsuleCollider>();
    collider.radius = 0.4f;
    collider.height = 1.8f;
    collider.center = {0.f, 0.9f, 0.f};
    return collider;
}

void BuildRunnerRig(Engine& engine) {
    BuildGround(engine);
    Transform& runner = BuildRunner(engine);
    BuildCamera(engine, runner);
}

}  // namespace sw::content
