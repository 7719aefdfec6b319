/*
 * Checks the runner's visible body: which model is shown, how it turns toward a look direction,
 * what it holds, which animator parameters its gestures set, and how it comes apart on a loss.
 * Tests call the ModelController directly or raise level events, step the scene, then read
 * transforms and components. Turning is driven by targetLookVector, which waits while the spin
 * animation runs. Activating the ragdoll is one-way for the animator, so nothing that needs it can
 * follow in the same scene. Boots and a crown, which hang from other objects, are covered at the
 * end.
 */
#include "runner/model_controller.hpp"

#include <cmath>
#include <vector>

#include <gtest/gtest.h>
#include <glm/gtc/quaternion.hpp>

#include "platform/engine.hpp"
#include "platform/mesh_renderer.hpp"
#include "platform/particle_system.hpp"
#include "run_fixture.hpp"
#include "runner/boot.hpp"
#include "runner/carried_objects.hpp"
#include "runner/crown_behaviour.hpp"
#include "runner/ragdoll_controller.hpp"

namespace sw {
namespace {

using run_testing::kStep;
using run_testing::RunScene;

class ModelControllerTest : public ::testing::Test {
protected:
    ModelController& model() const { return *run.engine.FindObjectOfType<ModelController>(); }
    Transform& shown() const { return *model().activeModel; }

    // How far the shown model turns in one frame toward a look direction `degrees` away.
    float TurnInOneFrame(float degrees) {
        // Starting from no rotation makes forward point along +z, so the angle turned can be read
        // from forward alone.
        shown().localRotation = glm::quat(1.f, 0.f, 0.f, 0.f);
        const float radians = glm::radians(degrees);
        // Written straight to the field, which bypasses SetTargetLookVector and its
        // tenth-of-a-second limit. 0 degrees is +z and 90 degrees is +x.
        model().targetLookVector = {std::sin(radians), 0.f, std::cos(radians)};
        run.Step();
        const glm::vec3 f = shown().forward();
        // With a start along +z, f.z is the cosine of the angle turned. The clamp matters because
        // rounding can push it just past 1, where acos returns NaN.
        return std::acos(std::clamp(f.z, -1.f, 1.f));
    }

    // Counts CarriedObjects components and not child transforms, so other things parented to the
    // hand do not affect the result.
    int PropsIn(const Ref<Transform>& hand) const {
        std::vector<CarriedObjects*> props;
        hand->gameObject().GetComponentsInChildren(props);
        return static_cast<int>(props.size());
    }

    RunScene run;
};

TEST_F(ModelControllerTest, ShowsTheWomanModelFromTheStart) {
    ModelController& controller = model();
    EXPECT_TRUE(controller.woman->activeSelf());
    EXPECT_FALSE(controller.man->activeSelf());
    // The model, animator and renderer references must all belong to the same body, or turning and
    // animation would act on a hidden one.
    EXPECT_EQ(controller.activeModel.Get(), &controller.woman->transform());
    EXPECT_EQ(controller.activeAnimator.Get(), controller.woman->GetComponent<Animator>());
    ASSERT_TRUE(controller.activeRendererObject);
    EXPECT_TRUE(
        controller.activeRendererObject->transform().IsChildOf(controller.woman->transform()));
}

TEST_F(ModelControllerTest, WithNoLookDirectionTheModelNeverTurns) {
    const glm::quat before = shown().localRotation;
    run.StartRun();
    run.StepSeconds(1.0);
    EXPECT_EQ(shown().localRotation, before);
}

// 15 rad/s while 90 degrees or more away, slower closer in, never below 1.5 rad/s.
TEST_F(ModelControllerTest, TurnsFasterTheFurtherItFacesFromTheLookDirection) {
    struct Case {
        float degrees;
        float radiansPerSecond;
    };
    // The speeds fit 15 * (1 - cos(angle)) held between 1.5 and 15: 60 degrees gives 7.5, 120
    // degrees would give 22.5 and is capped, and 20 degrees would give about 0.9 and is raised to
    // 1.5.
    const Case cases[] = {
        {180.f, 15.f}, {120.f, 15.f}, {90.f, 15.f}, {60.f, 7.5f}, {20.f, 1.5f}, {5.f, 1.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.degrees);
        // At 180 degrees one frame turns 15 / 60 = 0.25 rad. Even at 5 degrees (0.087 rad) the
        // step of 0.025 rad stops short of the target, so arrival does not distort the result.
        EXPECT_NEAR(TurnInOneFrame(c.degrees), c.radiansPerSecond * kStep, 1e-3f);
    }
}

TEST_F(ModelControllerTest, ALookDirectionWithinATenthOfASecondIsIgnoredUnlessImportant) {
    run.StepSeconds(0.5);
    ModelController& controller = model();
    controller.SetTargetLookVector({1.f, 0.f, 0.f});
    EXPECT_EQ(controller.targetLookVector, glm::vec3(1.f, 0.f, 0.f));
    run.StepSeconds(0.05);
    // Only 0.05 s after the accepted call, so the vector is dropped and the old one stays; the
    // same vector passes when flagged as important.
    controller.SetTargetLookVector({-1.f, 0.f, 0.f});
    EXPECT_EQ(controller.targetLookVector, glm::vec3(1.f, 0.f, 0.f));
    controller.SetTargetLookVector({-1.f, 0.f, 0.f}, true);
    EXPECT_EQ(controller.targetLookVector, glm::vec3(-1.f, 0.f, 0.f));
    // 0.15 s after the forced change and 0.2 s after the first one, so the limit has expired
    // whichever of them it is counted from.
    run.StepSeconds(0.15);
    controller.SetTargetLookVector({0.f, 0.f, 1.f});
    EXPECT_EQ(controller.targetLookVector, glm::vec3(0.f, 0.f, 1.f));
}

TEST_F(ModelControllerTest, PropsAreReplacedOneInEachHandAndGoneTwoSecondsLater) {
    ModelController& controller = model();
    controller.ClearHands();
    EXPECT_EQ(PropsIn(controller.leftHand), 0);

    // A template without its own CarriedObjects gets one on each copy.
    GameObject& cup = run.engine.CreateTemplate("Cup");
    cup.AddComponent<MeshRenderer>();
    controller.PlaceObjectAtHand(cup);
    run.StepSeconds(1.0);
    controller.PlaceObjectAtHand(cup);
    run.Step();
    EXPECT_EQ(PropsIn(controller.leftHand), 1);
    EXPECT_EQ(PropsIn(controller.rightHand), 1);
    // Each hand must hold its own copy; one shared object could hang from only one of them.
    EXPECT_NE(controller.leftHand->GetChild(0), controller.rightHand->GetChild(0));

    // The first pair would have gone by now; the second lasts its own 2 s.
    run.StepSeconds(1.5);
    EXPECT_EQ(PropsIn(controller.leftHand), 1);
    // Brings the second pair to 2.1 s, just past its lifetime.
    run.StepSeconds(0.6);
    EXPECT_EQ(PropsIn(controller.leftHand), 0);
    EXPECT_EQ(PropsIn(controller.rightHand), 0);
}

TEST_F(ModelControllerTest, LayerWeightsLeaveOnlyTheChosenLayerOn) {
    struct Case {
        int layer;
        float weight0;
        float weight1;
    };
    // The model is reused, so each case also has to switch off what the one before it switched on.
    // Layers 2 and -1 match neither checked layer and leave both at 0.
    for (const Case& c :
         {Case{0, 1.f, 0.f}, Case{1, 0.f, 1.f}, Case{2, 0.f, 0.f}, Case{-1, 0.f, 0.f}}) {
        SCOPED_TRACE(c.layer);
        model().AdjustLayerWeights(c.layer);
        EXPECT_EQ(model().activeAnimator->GetLayerWeight(0), c.weight0);
        EXPECT_EQ(model().activeAnimator->GetLayerWeight(1), c.weight1);
    }
}

TEST_F(ModelControllerTest, GesturesSetTheirAnimatorParameters) {
    ModelController& controller = model();
    Animator& animator = *controller.activeAnimator;
    controller.Stumble();
    EXPECT_TRUE(animator.GetBool("isMirrored"));
    EXPECT_TRUE(animator.ConsumeTrigger("Stumble"));
    // Mirroring flips with each stumble, on after the first and off after the second.
    controller.Stumble();
    EXPECT_FALSE(animator.GetBool("isMirrored"));

    controller.Jump(false);
    EXPECT_TRUE(animator.ConsumeTrigger("SlowJump"));
    // Jumping also turns the look direction straight ahead along +z.
    EXPECT_EQ(controller.targetLookVector, glm::vec3(0.f, 0.f, 1.f));
    controller.SetAnimatorSpeed(0.4f);
    controller.Run();
    // Run has to replace the 0.4 set just before; otherwise a slowed animator would stay slow.
    EXPECT_EQ(animator.speed, controller.islandJumpAnimationSpeed);

    // Raised through the level's event and not called directly, so this also covers the
    // controller's subscription to it.
    run.level().GameWonEvent().Raise();
    EXPECT_TRUE(animator.ConsumeTrigger("Dance"));
}

// The spin turns the model's parent once around and hands it back unturned; the look turning
// waits meanwhile.
TEST_F(ModelControllerTest, TheSpinPausesLookTurningAndEndsUnturned) {
    ModelController& controller = model();
    // 90 degrees to the side, so the model would visibly turn during the spin if turning were not
    // paused.
    controller.targetLookVector = {1.f, 0.f, 0.f};
    const glm::quat before = shown().localRotation;
    controller.AnimateGenderChange();
    run.StepSeconds(0.4);
    EXPECT_TRUE(controller.isGenderChangeAnimationActive);
    EXPECT_EQ(shown().localRotation, before);
    // Shows that the spin really is under way on the parent; without it the unchanged rotation
    // above would prove little.
    EXPECT_GT(std::abs(glm::angle(shown().parent()->localRotation)), 0.1f);
    run.StepSeconds(0.4);
    EXPECT_FALSE(controller.isGenderChangeAnimationActive);
    // Compared exactly, as any leftover rotation on the parent would add up over repeated spins.
    EXPECT_EQ(shown().parent()->localRotation, glm::quat(1.f, 0.f, 0.f, 0.f));
}

TEST_F(ModelControllerTest, ActivatingTheRagdollDestroysTheAnimatorForGood) {
    ModelController& controller = model();
    RagdollController& ragdoll = *controller.woman->GetComponent<RagdollController>();
    ASSERT_FALSE(ragdoll.rigidbodies.empty());
    ASSERT_TRUE(ragdoll.animator);
    for (const Ref<Collider>& collider : ragdoll.colliders) {
        EXPECT_FALSE(collider->enabled());
    }
    EXPECT_TRUE(ragdoll.parentCollider->enabled());

    // Invoked by name, so renaming the method makes this assertion fail.
    ASSERT_TRUE(controller.CallMethod("OnGameLost"));
    EXPECT_TRUE(ragdoll.ragdollActive);
    // A Ref to a destroyed component tests false, so this shows that the animator is gone and not
    // merely disabled.
    EXPECT_FALSE(controller.activeAnimator);
    EXPECT_FALSE(controller.characterCollider->enabled());
    EXPECT_FALSE(ragdoll.animator);
    for (const Ref<Rigidbody>& body : ragdoll.rigidbodies) {
        EXPECT_FALSE(body->isKinematic);
        EXPECT_TRUE(body->useGravity);
        EXPECT_EQ(body->maxDepenetrationVelocity, 30.f);
    }
    for (const Ref<Collider>& collider : ragdoll.colliders) {
        EXPECT_TRUE(collider->enabled());
    }

    run.Step();
    // Switching back makes the bones kinematic and the parent collider active again, but does not
    // bring the animator back.
    ragdoll.SetRagdoll(false);
    EXPECT_FALSE(ragdoll.ragdollActive);
    EXPECT_EQ(controller.woman->GetComponent<Animator>(), nullptr);
    EXPECT_TRUE(ragdoll.parentCollider->enabled());
    for (const Ref<Rigidbody>& body : ragdoll.rigidbodies) {
        EXPECT_TRUE(body->isKinematic);
    }
}

TEST_F(ModelControllerTest, AnExplosionPushesTheBonesAwayAndUp) {
    RagdollController& ragdoll = *model().woman->GetComponent<RagdollController>();
    // The bones must leave kinematic mode first, because forces do not move kinematic bodies.
    ragdoll.SetRagdoll(true);
    // One unit behind the model at the same height, so away means +z, and the upward velocity has
    // to come from an added lift.
    const glm::vec3 centre = ragdoll.transform().position() + glm::vec3(0.f, 0.f, -1.f);
    ragdoll.AddForceFrom(centre);
    run.Step();
    for (const Ref<Rigidbody>& body : ragdoll.rigidbodies) {
        EXPECT_GT(body->velocity.z, 0.f);
        EXPECT_GT(body->velocity.y, 0.f);
    }
}

// The smoke is cloned in world axes from the boot's former parent: 0.3 right, 1 down and 0.4
// ahead for the right boot, 0.1 left and 1 down for the left one; the boots stay upright.
TEST_F(ModelControllerTest, OnALossTheBootsStayBehindInSmokeAtTheirOffsets) {
    run.StartRun();
    run.StepSeconds(0.5);
    std::vector<Boot*> boots;
    run.engine.FindObjectsOfType(boots);
    ASSERT_EQ(boots.size(), 2u);
    glm::vec3 parentAt[2];
    for (int i = 0; i < 2; ++i) {
        // Recorded before the loss is raised, because the boots have no parent afterwards and the
        // expected smoke position is built from it.
        parentAt[i] = boots[i]->transform().parent()->position();
    }
    run.level().GameLostEvent().Raise();

    std::vector<ParticleSystem*> systems;
    run.engine.FindObjectsOfType(systems);
    for (int i = 0; i < 2; ++i) {
        const Boot& boot = *boots[i];
        SCOPED_TRACE(boot.isRight ? "right" : "left");
        EXPECT_EQ(boot.transform().parent(), nullptr);
        const glm::vec3 offset =
            boot.isRight ? glm::vec3(0.3f, -1.f, 0.4f) : glm::vec3(-0.1f, -1.f, 0.f);
        const glm::vec3 expected = parentAt[i] + offset;
        // Both clones share one name, so position has to tell them apart: each boot looks for the
        // smoke within 1e-4 of its own offset.
        const auto smoke = std::find_if(systems.begin(), systems.end(), [&](ParticleSystem* p) {
            return p->gameObject().name == "BootSmoke(Clone)" &&
                   glm::length(p->transform().position() - expected) < 1e-4f;
        });
        ASSERT_NE(smoke, systems.end());
        // The smoke's forward axis points straight up.
        EXPECT_NEAR(glm::length((*smoke)->transform().forward() - glm::vec3(0.f, 1.f, 0.f)), 0.f,
                    1e-5f);
        EXPECT_NEAR(glm::length(boot.transform().GetChild(0)->up() - glm::vec3(0.f, 1.f, 0.f)), 0.f,
                    1e-5f);
    }
    // The boots stay where they were while the runner would move on.
    const glm::vec3 left = boots[0]->transform().position();
    run.StepSeconds(0.5);
    EXPECT_EQ(boots[0]->transform().position(), left);
}

TEST_F(ModelControllerTest, TheCrownStaysAtTheOriginWhateverItHangsFrom) {
    GameObject& crown = run.engine.CreateGameObject("Crown", &run.runner());
    crown.AddComponent<CrownBehaviour>();
    run.StartRun();
    run.StepSeconds(1.0);
    // Proves that the crown's parent really moved; with a runner still at the start, a crown at
    // the origin would mean nothing.
    EXPECT_GT(run.runner().position().z, 1.f);
    EXPECT_EQ(crown.transform().position(), glm::vec3(0.f));
}

}  // namespace
}  // namespace sw
