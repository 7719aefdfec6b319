/*
 * Builds the on-screen hand and the ring shown at a press. The cursor root holds two branches: the
 * hand, whose inner tap object carries the animation and the visible parts, and an empty location
 * for the rings. CursorController sits on the root and is handed both branches, the animation and
 * the ring template. That template is built once per engine and reused by later cursors.
 */
#include "content/hand_cursor.hpp"

#include "platform/animation.hpp"
#include "platform/animation_clip.hpp"
#include "platform/engine.hpp"
#include "platform/mesh_renderer.hpp"
#include "runner/cursor_controller.hpp"
#include "runner/tap_indicator.hpp"

namespace sw::content {

namespace {

// Built once per engine, on first use.
struct TapIndicatorTemplateSlot {
    Ref<GameObject> ring;
};

constexpr glm::vec4 kGlove{1.f, 1.f, 1.f, 1.f};
constexpr glm::vec4 kCuff{0.25f, 0.55f, 0.95f, 1.f};

// Position and size are in the tap object's space, so its scale of 1.6 enlarges the whole hand
// evenly about the fingertip.
void AddPart(Engine& engine, Transform& parent, const glm::vec3& at, const glm::vec3& size,
             const glm::vec4& color) {
    GameObject& part = engine.CreateGameObject("HandPart", &parent);
    part.transform().localPosition = at;
    part.transform().localScale = size;
    part.AddComponent<MeshRenderer>().material().color = color;
}

// A ring that grows out from the fingertip and removes itself when its animation ends, so
// presses never pile up rings.
GameObject& TapIndicatorTemplate(Engine& engine) {
    Ref<GameObject>& ring = engine.state.Get<TapIndicatorTemplateSlot>().ring;
    if (!ring) {
        GameObject& root = engine.CreateTemplate("TapIndicator");
        // The slot in the engine's state outlives a scene, so the object it refers to must survive
        // scene loads too.
        engine.DontDestroyOnLoad(root);
        SpriteRenderer& sprite = root.AddComponent<SpriteRenderer>();
        sprite.sprite = "disc";
        sprite.color = {1.f, 1.f, 1.f, 0.55f};
        TapIndicator& indicator = root.AddComponent<TapIndicator>();
        AnimationClip& clip = root.AddComponent<AnimationClip>();
        clip.rise = glm::vec3(0.f);
        clip.startScale = 0.25f;
        clip.endScale = 0.9f;
        clip.duration = 0.35f;
        clip.endTarget = &indicator;
        // The end method is given by name, so renaming DestroySelf on TapIndicator means changing
        // this string as well.
        clip.endMethod = "DestroySelf";
        ring = &root;
    }
    return *ring;
}

}  // namespace

void BuildHandCursor(Engine& engine) {
    GameObject& cursor = engine.CreateGameObject("Cursor");
    GameObject& hand = engine.CreateGameObject("Hand", &cursor.transform());
    // The tap animation pushes the hand into the screen and back; the fingertip is the
    // cursor's own point.
    GameObject& tap = engine.CreateGameObject("Tap", &hand.transform());
    tap.transform().localScale = glm::vec3(1.6f);
    Animation& animation = tap.AddComponent<Animation>();
    animation.length = 0.25f;
    animation.moveBy = {0.f, -0.05f, 0.12f};
    Transform& t = tap.transform();
    // The finger is 0.2 long and centred 0.1 below the origin, so its upper end lands at y = 0,
    // the cursor's point.
    AddPart(engine, t, {0.f, -0.1f, 0.f}, {0.07f, 0.2f, 0.07f}, kGlove);
    AddPart(engine, t, {0.02f, -0.3f, 0.f}, {0.22f, 0.22f, 0.1f}, kGlove);
    AddPart(engine, t, {-0.11f, -0.27f, 0.f}, {0.06f, 0.14f, 0.06f}, kGlove);
    AddPart(engine, t, {0.02f, -0.46f, 0.f}, {0.2f, 0.08f, 0.11f}, kCuff);

    // A sibling of the hand rather than its child, so the tap animation doesn't move the place
    // where rings appear.
    GameObject& location = engine.CreateGameObject("TapIndicators", &cursor.transform());
    CursorController& controller = cursor.AddComponent<CursorController>();
    controller.hand = &hand;
    controller.handAnimation = &animation;
    controller.tapIndicatorLocation = &location.transform();
    controller.tapIndicatorTemplate = &TapIndicatorTemplate(engine);
}

}  // namespace sw::content
