/*
 * Checks how a wire is set up, cut and faded, by adding wires to a `WireBench` and stepping its
 * engine frame by frame. The tests read the outcome from the scene itself (materials, layers,
 * child objects, scales and rotations) and from the haptic records in the engine log. Order
 * matters in the timed tests: the wire is added, the level state is set where it plays a part, the
 * wire is cut, and only then are frames counted. Those counts stand for seconds at 60 frames a
 * second, so 30 steps are the half second of the fade.
 */
#include "bomb/wire.hpp"

#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/vec4.hpp>
#include <nlohmann/json.hpp>
#include "bomb_bench.hpp"

#include "bomb/bomb.hpp"
#include "bomb/diffuser.hpp"
#include "content/bomb_templates.hpp"
#include "flow/level_manager.hpp"
#include "flow/settings.hpp"
#include "platform/engine.hpp"
#include "platform/particle_system.hpp"
#include "platform/prefs.hpp"
#include "platform/singleton.hpp"
#include "support/frames.hpp"

namespace sw {
namespace {

using test_scene::InfoOf;

using LevelState = LevelManager::LevelState;

using support::kFrame;
// A half's own scale in the wire template: thickness, half length, thickness.
const glm::vec3 kHalfScale{0.018f, 0.05f, 0.018f};

// Compares all four channels, alpha included, within a tolerance, because colours that went
// through float arithmetic need not match bit for bit. The checks are non-fatal, so one call can
// report several wrong channels.
void ExpectColor(const glm::vec4& actual, const glm::vec4& expected, float tolerance = 1e-5f) {
    for (int i = 0; i < 4; ++i) {
        EXPECT_NEAR(actual[i], expected[i], tolerance) << "channel " << i;
    }
}

struct FadeCase {
    const char* name;
    glm::vec4 color;
    glm::vec4 faded;
};

// GoogleTest finds `PrintTo` by argument-dependent lookup, so it has to stay in the namespace of
// `FadeCase`. Without it a failure message would show the struct as raw bytes.
void PrintTo(const FadeCase& c, std::ostream* out) {
    *out << c.name;
}

class FadedWireColorTest : public ::testing::TestWithParam<FadeCase> {};

// Same hue, 0.7 less saturation (not below none), value 0.6.
TEST_P(FadedWireColorTest, KeepsTheHueAndDarkens) {
    ExpectColor(FadedWireColor(GetParam().color), GetParam().faded);
}

// With saturation s and value 0.6, the smallest channel is 0.6 × (1 - s). Yellow starts at s = 1,
// drops to 0.3 and so gets 0.42. "just_below" has s = 1 - 0.35 = 0.65, which is less than 0.7, so
// it stops at zero and becomes the 0.6 grey. "dim_green" shows that a value of 0.5 is raised to
// 0.6.
INSTANTIATE_TEST_SUITE_P(
    Colors, FadedWireColorTest,
    ::testing::Values(FadeCase{"yellow", {1.f, 1.f, 0.f, 1.f}, {0.6f, 0.6f, 0.42f, 1.f}},
                      FadeCase{"blue", {0.f, 0.f, 1.f, 1.f}, {0.42f, 0.42f, 0.6f, 1.f}},
                      FadeCase{"red", {1.f, 0.f, 0.f, 1.f}, {0.6f, 0.42f, 0.42f, 1.f}},
                      FadeCase{"dim_green", {0.f, 0.5f, 0.f, 1.f}, {0.42f, 0.6f, 0.42f, 1.f}},
                      FadeCase{"pale", {0.5f, 0.45f, 0.45f, 1.f}, {0.6f, 0.6f, 0.6f, 1.f}},
                      FadeCase{"just_below", {1.f, 0.35f, 0.35f, 1.f}, {0.6f, 0.6f, 0.6f, 1.f}},
                      FadeCase{"white", {1.f, 1.f, 1.f, 1.f}, {0.6f, 0.6f, 0.6f, 1.f}},
                      FadeCase{"black", {0.f, 0.f, 0.f, 1.f}, {0.6f, 0.6f, 0.6f, 1.f}}),
    [](const auto& info) { return std::string(info.param.name); });

using test_scene::WireBench;

MeshRenderer& Renderer(const Ref<GameObject>& half) {
    return *half->GetComponent<MeshRenderer>();
}

// Looks at direct children only and skips objects that are no longer alive, so a destroyed effect
// that is still attached is not counted. The name must match exactly, including the "(Clone)"
// ending.
std::vector<GameObject*> ChildrenNamed(const Transform& parent, const std::string& name) {
    std::vector<GameObject*> found;
    for (int i = 0; i < parent.childCount(); ++i) {
        GameObject& child = parent.GetChild(i)->gameObject();
        if (child.name == name && child.IsAlive()) {
            found.push_back(&child);
        }
    }
    return found;
}

class WireInitTest : public ::testing::TestWithParam<WireType> {};

// Both halves and the root pieces take the colour; only a black wire shows its marker.
TEST_P(WireInitTest, ColoursEveryPieceMarksOnlyBlackAndRegisters) {
    WireBench bench;
    const ColorInfo info = InfoOf(GetParam());
    Wire& wire = bench.AddWire(GetParam());
    EXPECT_EQ(wire.type, GetParam());
    ExpectColor(Renderer(wire.topWire).material().color, info.color);
    ExpectColor(Renderer(wire.bottomWire).material().color, info.color);
    ASSERT_EQ(wire.wireRoot.size(), 2u);
    for (const Ref<MeshRenderer>& root : wire.wireRoot) {
        ExpectColor(root->material().color, info.color);
    }
    EXPECT_EQ(wire.blackWireImage->activeSelf(), GetParam() == WireType::black);
    // Fatal, because the next line indexes the list. Comparing addresses there proves that the
    // diffuser holds this very wire.
    ASSERT_EQ(bench.diffuser().wires.size(), 1u);
    EXPECT_EQ(bench.diffuser().wires[0], &wire);
}

INSTANTIATE_TEST_SUITE_P(Types, WireInitTest,
                         ::testing::Values(WireType::yellow, WireType::green, WireType::blue,
                                           WireType::purple, WireType::black),
                         [](const auto& info) { return std::string(WireTypeName(info.param)); });

// A tap cuts at once: off the tap layer, sparks and a burst in the wire's colour hung on the
// wire, one medium buzz. A cut wire cannot be cut again.
TEST(WireTest, TapCutRunsAtOnceAndASecondCutIsRefused) {
    WireBench bench;
    Wire& wire = bench.AddWire(WireType::blue);
    // Taken before the cut so that only the increase is checked, whatever the setup has already
    // logged.
    const size_t hapticsBefore = bench.CountOf("haptic");
    EXPECT_TRUE(wire.CutWire(false));
    EXPECT_TRUE(wire.isCut);
    EXPECT_EQ(wire.gameObject().layer, 0);
    ASSERT_EQ(ChildrenNamed(wire.transform(), "Sparks(Clone)").size(), 1u);
    const std::vector<GameObject*> bursts = ChildrenNamed(wire.transform(), "Burst(Clone)");
    ASSERT_EQ(bursts.size(), 1u);
    ExpectColor(bursts[0]->GetComponent<ParticleSystem>()->startColor,
                InfoOf(WireType::blue).color);
    ASSERT_EQ(bench.CountOf("haptic"), hapticsBefore + 1);
    EXPECT_EQ(bench.engine.log.OfType("haptic").back()["kind"], "medium");

    EXPECT_FALSE(wire.CutWire(false));
    EXPECT_FALSE(wire.CutWire(true));
    // A delayed cut would land a quarter second later, which is 15 frames. Stepping 30 gives a
    // wrongly accepted second cut time to show itself as extra effects or another buzz.
    bench.Step(30);
    EXPECT_EQ(ChildrenNamed(wire.transform(), "Sparks(Clone)").size(), 1u);
    EXPECT_EQ(ChildrenNamed(wire.transform(), "Burst(Clone)").size(), 1u);
    EXPECT_EQ(bench.CountOf("haptic"), hapticsBefore + 1);
}

// A gate's cut waits the quarter second its pliers take to reach the wire.
TEST(WireTest, GateCutRunsAQuarterSecondLater) {
    WireBench bench;
    Wire& wire = bench.AddWire(WireType::green);
    const double cutAt = bench.engine.time.time;
    EXPECT_TRUE(wire.CutWire(true));
    // The clock may miss 0.25 s by a rounding error, so the loop stops half a frame short of it.
    // The checks then run at frames 0 to 14, the loop ends at frame 15, and one further step is
    // allowed for the cut to happen.
    while (bench.engine.time.time < cutAt + 0.25 - 0.5 * kFrame) {
        EXPECT_FALSE(wire.isCut);
        EXPECT_EQ(wire.gameObject().layer, Diffuser::kWireLayer);
        bench.Step();
    }
    bench.Step();
    EXPECT_TRUE(wire.isCut);
    EXPECT_EQ(wire.gameObject().layer, 0);
    EXPECT_EQ(ChildrenNamed(wire.transform(), "Sparks(Clone)").size(), 1u);
}

// Maps an angle between 0 and 360 degrees to the range from -180 to 180, so 350 becomes -10 and
// can be compared with limits on either side of zero.
float SignedAngle(float degrees) {
    return degrees > 180.f ? degrees - 360.f : degrees;
}

// The halves swing apart by a random amount: the bottom one to (x, 90, z), the top one to
// (-x, 270, 90), with x between 7.5° and 15° and z between 0° and -15°.
TEST(WireTest, HalvesSwingApartByARandomTilt) {
    WireBench bench;
    std::vector<float> tilts;
    for (int i = 0; i < 12; ++i) {
        Wire& wire = bench.AddWire(WireType::yellow);
        wire.CutWire(false);
        bench.Step(36);
        const glm::vec3 bottom = EulerFromQuat(wire.bottomWire->transform().rotation());
        const float x = SignedAngle(bottom.x);
        EXPECT_GE(x, 7.5f - 1e-3f);
        EXPECT_LE(x, 15.f + 1e-3f);
        EXPECT_NEAR(bottom.y, 90.f, 1e-2f);
        const float z = SignedAngle(bottom.z);
        EXPECT_LE(z, 1e-3f);
        EXPECT_GE(z, -15.f - 1e-3f);
        tilts.push_back(z);
        const glm::quat top = QuatFromEuler({-x, 270.f, 90.f});
        // A quaternion and its negative describe the same rotation, so the absolute dot product is
        // compared with 1. The expected value is built from the bottom half's x, which shows that
        // both halves share one tilt.
        EXPECT_NEAR(std::abs(glm::dot(wire.topWire->transform().rotation(), top)), 1.f, 1e-5f);
    }
    const auto [low, high] = std::minmax_element(tilts.begin(), tilts.end());
    // A fixed tilt would pass every range check above; a spread of over one degree among twelve
    // wires rules that out.
    EXPECT_GT(*high - *low, 1.f);
}

struct ShrinkCase {
    LevelState state;
    bool shrinks;
};

void PrintTo(const ShrinkCase& c, std::ostream* out) {
    *out << LevelStateName(c.state);
}

class WireFadeTest : public ::testing::TestWithParam<ShrinkCase> {};

// The halves fade over half a second to the darker shade while the root pieces keep their
// colour; during the run they then wait 0.75 s and shrink away in 0.25 s, at the level end they
// keep hanging.
TEST_P(WireFadeTest, HalvesFadeThenShrinkOnlyDuringTheRun) {
    WireBench bench;
    Wire& wire = bench.AddWire(WireType::yellow);
    bench.StartRun();
    if (GetParam().state == LevelState::LevelEnd) {
        bench.level().EnterLevelEnd();
    }
    ASSERT_EQ(bench.level().state, GetParam().state);
    const glm::vec4 color = InfoOf(WireType::yellow).color;
    const glm::vec4 faded = FadedWireColor(color);
    wire.CutWire(false);
    bench.Step(15);
    // A quarter second in, the colour must differ from both ends, which tells a gradual fade from
    // an instant switch or a late start.
    const glm::vec4 halfway = Renderer(wire.bottomWire).material().color;
    EXPECT_GT(glm::distance(halfway, color), 0.01f);
    EXPECT_GT(glm::distance(halfway, faded), 0.01f);
    bench.Step(15);
    for (const Ref<GameObject>& half : {wire.bottomWire, wire.topWire}) {
        ExpectColor(Renderer(half).material().color, faded);
        EXPECT_EQ(half->transform().localScale, kHalfScale);
    }
    for (const Ref<MeshRenderer>& root : wire.wireRoot) {
        ExpectColor(root->material().color, color);
    }
    // The 0.75 s wait, less a frame.
    bench.Step(44);
    EXPECT_EQ(wire.bottomWire->transform().localScale, kHalfScale);
    // Steps 45 to 61 after the fade: the last frame of the wait, the 15 frames of shrinking and
    // one to spare.
    bench.Step(17);
    for (const Ref<GameObject>& half : {wire.bottomWire, wire.topWire}) {
        EXPECT_EQ(half->transform().localScale, GetParam().shrinks ? glm::vec3(0.f) : kHalfScale);
    }
}

INSTANTIATE_TEST_SUITE_P(States, WireFadeTest,
                         ::testing::Values(ShrinkCase{LevelState::Playing, true},
                                           ShrinkCase{LevelState::LevelEnd, false}));

}  // namespace
}  // namespace sw
