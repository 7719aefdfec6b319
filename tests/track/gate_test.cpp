#include "track/gate.hpp"

#include <cmath>
#include <functional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include <glm/geometric.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <nlohmann/json.hpp>
#include "../bomb/bomb_bench.hpp"

#include "bomb/bomb.hpp"
#include "bomb/diffuser.hpp"
#include "bomb/wire.hpp"
#include "content/bomb_templates.hpp"
#include "content/runner_rig.hpp"
#include "content/track_templates.hpp"
#include "flow/level_manager.hpp"
#include "flow/settings.hpp"
#include "platform/engine.hpp"
#include "platform/physics.hpp"
#include "platform/prefs.hpp"
#include "platform/singleton.hpp"

namespace sw {
namespace {

using test_scene::InfoOf;

using W = WireType;
using Requirements = std::vector<std::pair<std::string, int>>;

// The arch's own grey, on its first material.
const glm::vec4 kArchGrey{0.75f, 0.75f, 0.78f, 1.f};

Requirements Listed(const std::vector<ColorRequirement>& list) {
    Requirements out;
    for (const ColorRequirement& r : list) {
        out.emplace_back(WireTypeName(r.type), r.requiredAmount);
    }
    return out;
}

void ExpectColor(const glm::vec4& actual, const glm::vec4& expected) {
    for (int i = 0; i < 4; ++i) {
        EXPECT_NEAR(actual[i], expected[i], 1e-6f) << "channel " << i;
    }
}

// A runner as the rig makes it (tagged, kinematic body, capsule) carrying a bomb that wires
// itself with nothing, beside settings and a level manager without a track.
void BuildBench(Engine& engine) {
    test_scene::BuildLevelBench(engine);
    GameObject& runner = engine.CreateGameObject("Player");
    content::AddRunnerBody(runner);
    GameObject& bomb = test_scene::AddBareBomb(engine, &runner.transform());
    bomb.transform().localPosition = {0.f, 1.3f, 0.45f};
}

class GateBench : public test_scene::WireBench {
public:
    GateBench(uint64_t seed, int level) : WireBench(seed, &BuildBench, level) {}

    // A gate row of the track at that distance; `setup` sees each gate before it starts.
    std::vector<Gate*> AddRow(float z, const std::function<void(Gate&)>& setup = nullptr) {
        GameObject& row = engine.Instantiate(*content::GetTrackTemplates(engine).gateRow,
                                             {0.f, 0.f, z}, glm::quat(1.f, 0.f, 0.f, 0.f));
        std::vector<Gate*> gates;
        row.GetComponentsInChildren(gates);
        if (setup) {
            for (Gate* gate : gates) {
                setup(*gate);
            }
        }
        Step();
        return gates;
    }

    // The one gate a row shows at levels 1 and 2.
    Gate& AddShownGate(float z, const std::function<void(Gate&)>& setup = nullptr) {
        for (Gate* gate : AddRow(z, setup)) {
            if (gate->gameObject().activeSelf()) {
                return *gate;
            }
        }
        ADD_FAILURE() << "the row shows no gate";
        return *engine.FindObjectOfType<Gate>();
    }

    // The runner steps into the gate's opening, then on past it.
    void PassThrough(const Gate& gate) {
        runner().SetPosition(gate.transform().position());
        Step();
        runner().SetPosition(gate.transform().position() + glm::vec3(0.f, 0.f, 3.f));
        Step();
    }

    Transform& runner() const { return engine.Find("Player")->transform(); }
};

Material& ColourMaterial(const Gate& gate) {
    return gate.handles.front()->materials.at(1);
}

void ExpectDressedAs(const Gate& gate, WireType type) {
    EXPECT_EQ(gate.blackGateObject->activeSelf(), type == W::black);
    EXPECT_EQ(gate.plierObject->activeSelf(), type != W::black);
    ExpectColor(ColourMaterial(gate).color, InfoOf(type).color);
    ExpectColor(gate.handles.front()->materials.at(0).color, kArchGrey);
}

struct DrawCase {
    const char* name;
    int level;
    std::vector<WireType> wires;
    std::set<WireType> expected;  // every type the gates show over the seeds, and no other
};

void PrintTo(const DrawCase& c, std::ostream* out) {
    *out << c.name;
}

class GateDrawTest : public ::testing::TestWithParam<DrawCase> {};

// Below level 5 a gate takes the colour of a random entry of the bomb's list, black included;
// from level 5 on any of the five, but a black draw the list does not back is drawn again
// from the list.
TEST_P(GateDrawTest, DrawsItsColourFromTheLevelAndTheBomb) {
    const DrawCase& c = GetParam();
    std::set<WireType> seen;
    for (uint64_t seed = 1; seed <= 40; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        GateBench bench(seed, c.level);
        bench.AddWires(c.wires);
        for (const Gate* gate : bench.AddRow(10.f)) {
            EXPECT_TRUE(c.expected.count(gate->type) == 1) << WireTypeName(gate->type);
            ExpectDressedAs(*gate, gate->type);
            seen.insert(gate->type);
        }
    }
    EXPECT_EQ(seen, c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Levels, GateDrawTest,
    ::testing::Values(
        DrawCase{
            "level4_no_black", 4, {W::yellow, W::green, W::blue}, {W::yellow, W::green, W::blue}},
        DrawCase{"level4_black_wire", 4, {W::green, W::black}, {W::green, W::black}},
        DrawCase{"level5", 5, {W::yellow, W::green}, {W::yellow, W::green, W::blue, W::purple}}),
    [](const auto& info) { return std::string(info.param.name); });

// A handle of one material takes the colour on that one.
TEST(GateTest, SingleMaterialHandleTakesTheColour) {
    GateBench bench(1, 1);
    bench.AddWires({W::blue});
    const std::vector<Gate*> gates =
        bench.AddRow(10.f, [](Gate& gate) { gate.handles.front()->materials = {Material{}}; });
    for (const Gate* gate : gates) {
        ASSERT_EQ(gate->handles.front()->materials.size(), 1u);
        ExpectColor(gate->handles.front()->materials[0].color, InfoOf(W::blue).color);
    }
}

// Coloured at once when the gate starts; a mistake turns it red over a quarter second.
TEST(GateTest, MistakeFadesToRedOverAQuarterSecond) {
    GateBench bench(1, 1);
    bench.AddWires({W::green, W::yellow});
    Gate& gate = bench.AddShownGate(10.f, [](Gate& g) {
        g.isRandomType = false;
        g.type = W::purple;
    });
    ExpectDressedAs(gate, W::purple);
    bench.StartRun();

    bench.PassThrough(gate);
    EXPECT_EQ(bench.diffuser().mistakeCount, 1);
    EXPECT_EQ(bench.CountOf("mistake"), 1u);
    EXPECT_EQ(bench.CountOf("cut"), 0u);
    const glm::vec4 red = Settings::s(bench.engine)->negativeColor;
    // Two frames in: on its way.
    EXPECT_GT(glm::distance(ColourMaterial(gate).color, red), 0.05f);
    bench.Step(10);
    EXPECT_GT(glm::distance(ColourMaterial(gate).color, red), 1e-3f);
    bench.Step(5);
    ExpectColor(ColourMaterial(gate).color, red);
    ExpectColor(gate.handles.front()->materials[0].color, kArchGrey);
    EXPECT_TRUE(gate.isUsed);
}

struct SecondGateCase {
    const char* name;
    std::vector<WireType> wires;
    int mistakes;
};

void PrintTo(const SecondGateCase& c, std::ostream* out) {
    *out << c.name;
}

class SecondGateTest : public ::testing::TestWithParam<SecondGateCase> {};

// The first gate of a colour counts its one wire down to none; a second gate of that colour
// then cuts nothing, which is a mistake unless the bomb is already defused.
TEST_P(SecondGateTest, SecondGateOfAUsedUpColourIsAMistakeUntilDefused) {
    GateBench bench(1, 1);
    bench.AddWires(GetParam().wires);
    const auto green = [](Gate& g) {
        g.isRandomType = false;
        g.type = W::green;
    };
    Gate& first = bench.AddShownGate(10.f, green);
    Gate& second = bench.AddShownGate(20.f, green);
    bench.StartRun();
    Wire& wire = *bench.diffuser().wires.front();
    ASSERT_EQ(wire.type, W::green);

    const size_t haptics = bench.CountOf("haptic");
    bench.PassThrough(first);
    ASSERT_EQ(bench.CountOf("cut"), 1u);
    EXPECT_EQ(bench.engine.log.OfType("cut").back()["by"], "gate");
    EXPECT_EQ(Listed(bench.level().requirements).front(),
              (std::pair<std::string, int>{"green", 0}));
    EXPECT_EQ(bench.engine.log.OfType("haptic").at(haptics)["kind"], "medium");
    // The pliers leave the arch for the wire, close on it and shrink away.
    EXPECT_EQ(first.plierObject->transform().parent(), wire.plierTarget.Get());
    bench.Step(70);
    EXPECT_NEAR(glm::length(first.plierObject->transform().localPosition), 0.f, 1e-5f);
    EXPECT_EQ(first.plierObject->transform().localScale, glm::vec3(0.f));
    EXPECT_TRUE(wire.isCut);

    bench.PassThrough(second);
    EXPECT_EQ(bench.CountOf("cut"), 1u);
    EXPECT_EQ(bench.diffuser().mistakeCount, GetParam().mistakes);
    EXPECT_EQ(bench.CountOf("mistake"), static_cast<size_t>(GetParam().mistakes));
    EXPECT_TRUE(second.isUsed);
}

INSTANTIATE_TEST_SUITE_P(
    Bombs, SecondGateTest,
    ::testing::Values(SecondGateCase{"another_colour_left", {W::green, W::yellow}, 1},
                      SecondGateCase{"defused", {W::green}, 0}),
    [](const auto& info) { return std::string(info.param.name); });

// A gate works once: running back through it cuts nothing more.
TEST(GateTest, WorksOnlyForTheFirstPass) {
    GateBench bench(1, 1);
    bench.AddWires({W::green, W::green});
    Gate& gate = bench.AddShownGate(10.f);
    ASSERT_EQ(gate.type, W::green);
    bench.StartRun();
    bench.PassThrough(gate);
    bench.PassThrough(gate);
    EXPECT_EQ(bench.CountOf("cut"), 1u);
    EXPECT_EQ(bench.CountOf("mistake"), 0u);
    EXPECT_EQ(Listed(bench.level().requirements), (Requirements{{"green", 1}}));
}

// Only the runner uses a gate: another body passing leaves it for the runner.
TEST(GateTest, IgnoresBodiesOtherThanTheRunner) {
    GateBench bench(1, 1);
    bench.AddWires({W::green});
    Gate& gate = bench.AddShownGate(10.f);
    bench.StartRun();
    GameObject& ball = bench.engine.CreateGameObject("Ball");
    ball.AddComponent<Rigidbody>().isKinematic = true;
    ball.AddComponent<SphereCollider>().center = {0.f, 1.f, 0.f};
    ball.transform().SetPosition(gate.transform().position());
    bench.Step(2);
    EXPECT_FALSE(gate.isUsed);
    EXPECT_EQ(bench.CountOf("cut"), 0u);
    EXPECT_EQ(bench.CountOf("mistake"), 0u);
    bench.PassThrough(gate);
    EXPECT_EQ(bench.CountOf("cut"), 1u);
}

// A black gate shows its sign instead of pliers; cutting the black wire bounces the sign
// away and sets the bomb off.
TEST(GateTest, BlackGateCutsTheBlackWireAndItsSignBouncesAway) {
    bool found = false;
    for (uint64_t seed = 1; seed <= 40 && !found; ++seed) {
        GateBench bench(seed, 1);
        bench.AddWires({W::green, W::black});
        Gate& gate = bench.AddShownGate(10.f);
        if (gate.type != W::black) {
            continue;
        }
        found = true;
        ExpectDressedAs(gate, W::black);
        bench.StartRun();
        bench.PassThrough(gate);
        ASSERT_EQ(bench.CountOf("cut"), 1u);
        EXPECT_EQ(bench.engine.log.OfType("cut").back()["color"], "black");
        EXPECT_EQ(bench.CountOf("mistake"), 0u);
        bench.Step(42);
        EXPECT_EQ(gate.blackGateObject->transform().localScale, glm::vec3(0.f));
        EXPECT_EQ(bench.diffuser().bomb->state, Bomb::State::WillExplode);
    }
    EXPECT_TRUE(found) << "no seed showed a black gate";
}

}  // namespace
}  // namespace sw
