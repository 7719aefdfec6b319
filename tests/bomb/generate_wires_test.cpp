#include <algorithm>
#include <cmath>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>
#include <nlohmann/json.hpp>

#include "../flow/level_fixture.hpp"
#include "bomb/bomb.hpp"
#include "bomb/diffuser.hpp"
#include "bomb/wire.hpp"
#include "bomb_bench.hpp"
#include "content/bomb_templates.hpp"
#include "content/scenes.hpp"
#include "flow/level_manager.hpp"
#include "flow/settings.hpp"
#include "platform/engine.hpp"
#include "platform/prefs.hpp"
#include "platform/singleton.hpp"

namespace sw {
namespace {

using fixture::GameplayRun;
using test_scene::AddBareBomb;
using test_scene::BuildLevelBench;
using test_scene::WireBench;

constexpr int kWirePlaces[] = {0, 1, -1, 2, -2, 3, -3};

std::vector<std::string> Names(const std::vector<WireType>& types) {
    std::vector<std::string> names;
    for (WireType type : types) {
        names.emplace_back(WireTypeName(type));
    }
    return names;
}

std::vector<std::string> LastDrawn(const EventLog& log) {
    const std::vector<nlohmann::json> drawn = log.OfType("wires");
    return drawn.empty() ? std::vector<std::string>{}
                         : drawn.back()["colors"].get<std::vector<std::string>>();
}

std::vector<WireType> WireTypes(const Engine& engine) {
    std::vector<WireType> types;
    for (const Ref<Wire>& wire : (*FindInstance<LevelManager>(engine)).diffuser->wires) {
        types.push_back(wire->type);
    }
    return types;
}

// The settings asset outlives the scene and every bomb flips its colour table in place, so the
// first bomb after a start sees black at the front of a one-colour level and draws again from
// the other colours; the bomb after it sees the stored order again and its one colour, yellow.
TEST(GenerateWiresTest, LevelOneRedrawsTheBlackOfTheFlippedTableThenTakesYellow) {
    std::set<std::string> firstBombColors;
    for (uint64_t seed = 1; seed <= 40; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        GameplayRun game(seed, 1);
        EXPECT_EQ(Settings::s(game.engine)->colors.front().type, WireType::black);
        const std::vector<WireType> first = WireTypes(game.engine);
        ASSERT_EQ(first.size(), 1u);
        EXPECT_NE(first[0], WireType::black);
        EXPECT_EQ(LastDrawn(game.engine.log), Names(first));
        firstBombColors.insert(WireTypeName(first[0]));

        game.Reload();
        EXPECT_EQ(Settings::s(game.engine)->colors.front().type, WireType::yellow);
        EXPECT_EQ(WireTypes(game.engine), std::vector<WireType>{WireType::yellow});
        EXPECT_EQ(LastDrawn(game.engine.log), std::vector<std::string>{"yellow"});
    }
    EXPECT_EQ(firstBombColors, (std::set<std::string>{"blue", "green", "purple", "yellow"}));
}

// The bomb comes after the bench has started, so a test sets the level's wire numbers (and
// the colour table) before the bomb starts and wires itself. Returns the anchor the bomb hangs
// its wires under, after the bomb's start.
Transform& AddBomb(WireBench& bench, int wires, int colors) {
    LevelManager& level = bench.level();
    level.noOfWires = wires;
    level.noOfDifferentWires = colors;
    Transform* anchor = nullptr;
    {
        Engine::BuildBatch batch(bench.engine);
        GameObject& object = AddBareBomb(bench.engine);
        anchor = &bench.engine.CreateGameObject("Wires", &object.transform()).transform();
        Bomb& bomb = *object.GetComponent<Bomb>();
        bomb.wireTemplate = content::GetWireTemplate(bench.engine);
        bomb.wireTransform1 = anchor;
    }
    bench.Step();
    return *anchor;
}

std::vector<WireType> TypesUnder(const Transform& anchor) {
    std::vector<WireType> types;
    for (int i = 0; i < anchor.childCount(); ++i) {
        types.push_back(anchor.GetChild(i)->gameObject().GetComponent<Wire>()->type);
    }
    return types;
}

struct CountCase {
    int wires;
    int colors;
    int expected;
};

void PrintTo(const CountCase& c, std::ostream* out) {
    *out << c.wires << " wires of " << c.colors << " colours";
}

class GenerateWiresCountTest : public ::testing::TestWithParam<CountCase> {};

// Outward from the middle, alternating right and left, evenly over 0.092, tilted 45° about x;
// never more than seven; at most one black wire, and never the middle one.
TEST_P(GenerateWiresCountTest, PlacesTheWiresAndKeepsBlackOffTheMiddleAndSingle) {
    const CountCase& c = GetParam();
    const glm::quat tilt = QuatFromEuler({45.f, 0.f, 0.f});
    bool sawBlack = false;
    for (uint64_t seed = 1; seed <= 60; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        WireBench bench(seed, &BuildLevelBench);
        const Transform& anchor = AddBomb(bench, c.wires, c.colors);
        ASSERT_EQ(anchor.childCount(), c.expected);
        const float spacing = 0.092f / static_cast<float>(c.expected + 1);
        for (int i = 0; i < c.expected; ++i) {
            const Transform& wire = *anchor.GetChild(i);
            EXPECT_NEAR(wire.localPosition.x, spacing * static_cast<float>(kWirePlaces[i]), 1e-6f);
            EXPECT_EQ(wire.localPosition.y, 0.f);
            EXPECT_EQ(wire.localPosition.z, 0.f);
            EXPECT_NEAR(std::abs(glm::dot(wire.localRotation, tilt)), 1.f, 1e-6f);
        }
        const std::vector<WireType> types = TypesUnder(anchor);
        EXPECT_EQ(LastDrawn(bench.engine.log), Names(types));
        int blacks = 0;
        for (WireType type : types) {
            blacks += type == WireType::black ? 1 : 0;
        }
        EXPECT_LE(blacks, 1);
        if (!types.empty()) {
            EXPECT_NE(types.front(), WireType::black);
        }
        sawBlack = sawBlack || blacks > 0;
    }
    // Black can only show up beside the middle wire.
    EXPECT_EQ(sawBlack, c.expected >= 2);
}

INSTANTIATE_TEST_SUITE_P(Counts, GenerateWiresCountTest,
                         ::testing::Values(CountCase{0, 5, 0}, CountCase{1, 5, 1},
                                           CountCase{2, 5, 2}, CountCase{3, 5, 3},
                                           CountCase{4, 5, 4}, CountCase{7, 5, 7},
                                           CountCase{9, 5, 7}, CountCase{3, 9, 3}));

// With the table flipped before the bomb starts, the bomb flips it back to the stored order and
// draws only from its first two colours.
TEST(GenerateWiresTest, DrawsOnlyFromTheFrontOfTheTable) {
    std::set<WireType> seen;
    for (uint64_t seed = 1; seed <= 30; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        WireBench bench(seed, &BuildLevelBench);
        std::vector<ColorInfo>& colors = Settings::s(bench.engine)->colors;
        std::reverse(colors.begin(), colors.end());
        const Transform& anchor = AddBomb(bench, 4, 2);
        EXPECT_EQ(colors.front().type, WireType::yellow);
        for (WireType type : TypesUnder(anchor)) {
            EXPECT_TRUE(type == WireType::yellow || type == WireType::green) << WireTypeName(type);
            seen.insert(type);
        }
    }
    EXPECT_EQ(seen.size(), 2u);
}

// A one-colour level whose one colour is black: the middle wire draws again from every other
// colour, and black joins the colours the wires beside it draw from, once.
TEST(GenerateWiresTest, ABlackMiddleDrawOpensEveryColourToTheOtherWires) {
    std::set<WireType> middle;
    std::set<WireType> beside;
    for (uint64_t seed = 1; seed <= 80; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        WireBench bench(seed, &BuildLevelBench);
        const std::vector<WireType> types = TypesUnder(AddBomb(bench, 3, 1));
        ASSERT_EQ(types.size(), 3u);
        middle.insert(types[0]);
        beside.insert(types[1]);
        beside.insert(types[2]);
        EXPECT_FALSE(types[1] == WireType::black && types[2] == WireType::black);
    }
    EXPECT_EQ(middle.count(WireType::black), 0u);
    EXPECT_EQ(middle.size(), 4u);
    EXPECT_EQ(beside.size(), 5u);
}

}  // namespace
}  // namespace sw
