/*
 * Tests the spawner in its two stages: drawing a plan of gates, collectibles and obstacles, and
 * turning a plan into clones on the track. Plan() resets the spawner, sets the level's numbers and
 * the seed, and asks for a plan; Spawn() then places it, logs the layout and shares it with the
 * settings. Plans are checked against order, quota and spacing rules over many seeds rather than
 * against recorded layouts. Some tests hand Spawn() a plan built by hand to reach cases that the
 * generator wouldn't give on demand.
 */
#include "track/spawner.hpp"

#include <algorithm>
#include <array>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <glm/vec3.hpp>
#include <nlohmann/json.hpp>

#include "../flow/level_fixture.hpp"
#include "flow/level_manager.hpp"
#include "flow/settings.hpp"
#include "platform/engine.hpp"

namespace sw {
namespace {

using nlohmann::json;

// The distances and offsets all differ, so a position built from the wrong one gives a wrong sum.
// They are small whole numbers, which floats add exactly, so the tests can compare with EXPECT_EQ.
constexpr float kGateDistance = 3.f;
constexpr float kCollectibleDistance = 5.f;
constexpr float kObstacleDistance = 7.f;
constexpr float kInitialZOffset = 12.f;
constexpr float kLevelEndZOffset = 4.f;
constexpr ItemType kGate = ItemType::gate;
constexpr ItemType kCollectible = ItemType::collectible;
constexpr ItemType kObstacle = ItemType::obstacle;

int Quota(ItemType kind, int gates, int obstacles) {
    switch (kind) {
        case ItemType::gate:
            return gates;
        case ItemType::collectible:
            // Follows the gates but stays within 2 and 10: 1 gate gives 2 collectibles, 4 give 3,
            // and 12 give 10 instead of 11.
            return std::clamp(gates - 1, 2, 10);
        case ItemType::obstacle:
            return obstacles;
        // Listed rather than covered by a default, so a compiler that checks switches over enums
        // can point out a new kind. Pools have no quota here and fall through to 0.
        case ItemType::pool:
            break;
    }
    return 0;
}

std::vector<ItemType> Kinds(const SpawnData& plan) {
    std::vector<ItemType> kinds;
    // Needs a plan whose `items` pointer is set.
    for (const ItemData& item : *plan.items) {
        kinds.push_back(item.type);
    }
    return kinds;
}

// A spawner with distinct distances per kind, next to a level manager whose numbers the tests
// set by hand. No frame runs unless a test asks, so the manager never starts and keeps them.
class SpawnerTest : public ::testing::Test {
protected:
    SpawnerTest() : engine(1, storage) {
        // Spawn() stores its plan in the settings, so a Settings component has to exist even
        // though no test here changes it.
        engine.CreateGameObject("Settings").AddComponent<Settings>();
        level = &engine.CreateGameObject("LevelManager").AddComponent<LevelManager>();
        gate = &engine.CreateTemplate("Gate");
        collectible = &engine.CreateTemplate("Collectible");
        obstacle = &engine.CreateTemplate("Obstacle");
        GameObject& end = engine.CreateTemplate("LevelEnd");
        GameObject& lateGate = engine.CreateTemplate("LateGate");
        spawner = &engine.CreateGameObject("Spawner").AddComponent<Spawner>();
        // The second gate entry is never used: only the first of each kind counts.
        spawner->spawnObjectTypes = {
            {kGate, gate, kGateDistance, {}, {}},
            {kCollectible, collectible, kCollectibleDistance, {}, {}},
            {kObstacle, obstacle, kObstacleDistance, {}, {}},
            {kGate, &lateGate, 99.f, {}, {}},
        };
        spawner->levelEndTemplate = &end;
        spawner->initialZOffset = kInitialZOffset;
        spawner->levelEndZOffset = kLevelEndZOffset;
    }

    // A plan drawn by a spawner with nothing drawn yet.
    SpawnData Plan(int levelNumber, int gates, int obstacles, uint64_t seed) {
        // Clears the counters and the remembered previous item, so that one plan can't influence
        // the next within a loop over seeds.
        spawner->Destroy();
        level->currentLevel = levelNumber;
        level->noOfGates = gates;
        spawner->noOfObstacles = obstacles;
        // Seeding comes right before the draw, so the plan depends on the seed and the numbers
        // above, not on random values used earlier.
        engine.random.Seed(seed);
        return spawner->GenerateNewSpawnData();
    }

    GameObject* TemplateOf(ItemType kind) const {
        switch (kind) {
            case ItemType::gate:
                return gate;
            case ItemType::collectible:
                return collectible;
            // Everything that isn't a gate or a collectible counts as an obstacle, which is enough
            // for the three kinds these tests ask about.
            default:
                return obstacle;
        }
    }

    static float DistanceOf(ItemType kind) {
        switch (kind) {
            case ItemType::gate:
                return kGateDistance;
            case ItemType::collectible:
                return kCollectibleDistance;
            default:
                return kObstacleDistance;
        }
    }

    // Must stay above `engine`, which is constructed with it and, being declared later, is also
    // destroyed before it.
    MemoryPrefsStorage storage;
    Engine engine;
    LevelManager* level = nullptr;
    Spawner* spawner = nullptr;
    GameObject* gate = nullptr;
    GameObject* collectible = nullptr;
    GameObject* obstacle = nullptr;
};

// Level 1 (and anything below) has only one order the rules allow, obstacles or not.
TEST_F(SpawnerTest, LevelOneIsAlwaysCollectibleGateCollectible) {
    for (int levelNumber : {1, 0, -2}) {
        for (uint64_t seed = 1; seed <= 50; ++seed) {
            SCOPED_TRACE("level " + std::to_string(levelNumber) + " seed " + std::to_string(seed));
            // Three obstacles are asked for on purpose: the planner must drop them at this level
            // and set the spawner's own count to 0, as checked below.
            const SpawnData plan = Plan(levelNumber, 1, 3, seed);
            EXPECT_EQ(Kinds(plan), (std::vector<ItemType>{kCollectible, kGate, kCollectible}));
            EXPECT_EQ(spawner->noOfObstacles, 0);
            const std::vector<ItemData>& items = *plan.items;
            // Each item stands after the distance of the one before it: 0, then 5 after the
            // collectible, then 5 + 3 = 8 after the gate.
            EXPECT_EQ(items[0].pos.z, 0.f);
            EXPECT_EQ(items[1].pos.z, kCollectibleDistance);
            EXPECT_EQ(items[2].pos.z, kCollectibleDistance + kGateDistance);
        }
    }
}

TEST_F(SpawnerTest, LevelTwoWithoutObstaclesAlternates) {
    // Two gates bring two collectibles (2 - 1 is raised to 2). A gate can't come first and no kind
    // may repeat while the other still has items left, so just one order remains for every seed.
    for (uint64_t seed = 1; seed <= 50; ++seed) {
        EXPECT_EQ(Kinds(Plan(2, 2, 0, seed)),
                  (std::vector<ItemType>{kCollectible, kGate, kCollectible, kGate}))
            << "seed " << seed;
    }
}

struct PlanCase {
    int gates;
    int obstacles;
};

void PrintTo(const PlanCase& c, std::ostream* out) {
    *out << c.gates << " gates, " << c.obstacles << " obstacles";
}

// SpawnerTest already derives from testing::Test, so the parameter comes in through
// WithParamInterface. TestWithParam would add a second Test base.
class SpawnerPlanTest : public SpawnerTest, public ::testing::WithParamInterface<PlanCase> {};

TEST_P(SpawnerPlanTest, FollowsTheOrderQuotaAndSpacingRules) {
    const PlanCase& c = GetParam();
    constexpr std::array<ItemType, 3> kKinds{kGate, kCollectible, kObstacle};
    // Collected over all seeds, since a single plan may use just one of the two sideways places.
    std::set<float> obstacleXs;
    for (uint64_t seed = 1; seed <= 60; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        const SpawnData plan = Plan(4, c.gates, c.obstacles, seed);
        const std::vector<ItemData>& items = *plan.items;
        EXPECT_EQ(plan.zoneIndex, 1);
        const std::vector<ItemType> kinds = Kinds(plan);
        size_t total = 0;
        for (ItemType kind : kKinds) {
            const int quota = Quota(kind, c.gates, c.obstacles);
            total += static_cast<size_t>(quota);
            EXPECT_EQ(std::count(kinds.begin(), kinds.end(), kind), quota) << ItemTypeName(kind);
        }
        // Stops the test here on a wrong size, before front() and the indexed checks below rely on
        // it.
        ASSERT_EQ(items.size(), total);
        EXPECT_NE(items.front().type, kGate);

        // Counts the items before index `i`, because the increment comes after the repeat check.
        // With 3 gates and 5 obstacles, two obstacles in a row are accepted once 3 gates and 2
        // collectibles have been placed. A kind with a quota of 0 counts as used up from the
        // start.
        std::array<int, 4> placed{};  // by ItemType
        for (size_t i = 0; i < items.size(); ++i) {
            const ItemData& item = items[i];
            // A kind follows itself only once every other kind has used up its quota.
            if (i > 0 && item.type == items[i - 1].type) {
                for (ItemType other : kKinds) {
                    if (other != item.type) {
                        EXPECT_EQ(placed[static_cast<size_t>(other)],
                                  Quota(other, c.gates, c.obstacles))
                            << "item " << i << " repeats " << ItemTypeName(item.type);
                    }
                }
            }
            ++placed[static_cast<size_t>(item.type)];

            // The gap belongs to the previous item, not to this one. Collectible, obstacle, gate
            // gives z 0, 5 and 12.
            const float expectedZ =
                i == 0 ? 0.f : items[i - 1].pos.z + DistanceOf(items[i - 1].type);
            EXPECT_EQ(item.pos.z, expectedZ) << "item " << i;
            EXPECT_EQ(item.pos.y, 0.f);
            if (item.type == kObstacle) {
                EXPECT_TRUE(item.pos.x == -2.5f || item.pos.x == 0.f) << item.pos.x;
                obstacleXs.insert(item.pos.x);
            } else {
                EXPECT_EQ(item.pos.x, 0.f);
            }
            EXPECT_EQ(item.scale, glm::vec3(1.f));
            EXPECT_EQ(item.spawnObject.Get(), TemplateOf(item.type));
            EXPECT_EQ(item.distanceAfterThisObject, DistanceOf(item.type));
        }
    }
    // Over 60 seeds both places must turn up, so an obstacle stuck in one lane fails even though
    // each single position is valid.
    if (c.obstacles > 0) {
        EXPECT_EQ(obstacleXs, (std::set<float>{-2.5f, 0.f}));
    }
}

// {4, 0} forces a repeat at the end: collectible and gate alternate until the 3 collectibles are
// gone, and the fourth gate follows the third. {3, 5} has more obstacles than the other kinds can
// separate evenly. {11, 1} reaches the limit of 10 collectibles exactly, and {12, 4} goes past it.
constexpr PlanCase kPlans[] = {
    {4, 0}, {4, 1}, {4, 3}, {5, 2}, {3, 5}, {11, 1}, {12, 4},
};

INSTANTIATE_TEST_SUITE_P(Difficulties, SpawnerPlanTest, ::testing::ValuesIn(kPlans));

// Items stand at their world positions whatever the spawner's own position; the level end
// stands after the last item's distance, measured without the initial offset.
TEST_F(SpawnerTest, PlacesEveryItemAndTheLevelEndAsChildren) {
    // An offset on all three axes shows up in every clone's position if items are placed relative
    // to the spawner.
    spawner->transform().localPosition = {1.f, 2.f, 30.f};
    const SpawnData plan = Plan(4, 4, 1, 9);
    const std::vector<ItemData>& items = *plan.items;

    spawner->Spawn(plan);

    const Transform& self = spawner->transform();
    // The extra child is the level end. It comes last, so it is found at index `items.size()`.
    ASSERT_EQ(self.childCount(), static_cast<int>(items.size()) + 1);
    const json layout = engine.log.OfType("layout").back();
    ASSERT_EQ(layout["items"].size(), items.size());
    for (size_t i = 0; i < items.size(); ++i) {
        SCOPED_TRACE("item " + std::to_string(i));
        const Transform& clone = *self.GetChild(static_cast<int>(i));
        // Plans hold z from 0 without the initial offset, which Spawn() adds. The first item
        // therefore stands at z 12.
        const glm::vec3 expected = items[i].pos + glm::vec3(0.f, 0.f, kInitialZOffset);
        EXPECT_EQ(clone.position(), expected);
        EXPECT_EQ(clone.localScale, items[i].scale);
        EXPECT_EQ(clone.gameObject().name, items[i].spawnObject->name + "(Clone)");
        EXPECT_FALSE(clone.gameObject().isTemplate());
        EXPECT_TRUE(fixture::Matches(layout["items"][i], {{"kind", ItemTypeName(items[i].type)},
                                                          {"x", expected.x},
                                                          {"y", expected.y},
                                                          {"z", expected.z}}));
    }
    const ItemData& last = items.back();
    // The sum of all distances plus the end offset, whatever the order: 4 gates, 3 collectibles
    // and 1 obstacle give 12 + 15 + 7 = 34, so the end stands at 38.
    const float endZ = last.pos.z + last.distanceAfterThisObject + kLevelEndZOffset;
    const Transform& end = *self.GetChild(static_cast<int>(items.size()));
    EXPECT_EQ(end.gameObject().name, "LevelEnd(Clone)");
    EXPECT_EQ(end.position(), glm::vec3(0.f, 0.f, endZ));
    EXPECT_EQ(layout["end_z"], endZ);
    // Comparing shared pointers compares addresses, so an equal copy of the list would fail.
    EXPECT_EQ(Settings::Instance(engine).previousSpawnData.items, plan.items)
        << "shared, not copied";
}

TEST_F(SpawnerTest, LevelEndStandsMidTrackAfterASidewaysObstacle) {
    // Built by hand to make sure that the last item is an obstacle at the side. The end must take
    // its z from that item, 5 + 7 + 4 = 16, but not its x of -2.5.
    auto items = std::make_shared<std::vector<ItemData>>(std::vector<ItemData>{
        {kCollectible, collectible, kCollectibleDistance, {0.f, 0.f, 0.f}, glm::vec3(1.f)},
        {kObstacle, obstacle, kObstacleDistance, {-2.5f, 0.f, 5.f}, glm::vec3(1.f)},
    });
    spawner->Spawn({items, 1});

    const Transform& end = *spawner->transform().GetChild(2);
    EXPECT_EQ(end.position(), glm::vec3(0.f, 0.f, 5.f + kObstacleDistance + kLevelEndZOffset));
    EXPECT_EQ(spawner->transform().GetChild(1)->position(),
              glm::vec3(-2.5f, 0.f, 5.f + kInitialZOffset));
}

TEST_F(SpawnerTest, LogsTheItemCountWithoutTheLevelEnd) {
    // Level 1 plans three items, and Spawn() adds a fourth child for the level end, which the text
    // must not count.
    spawner->Spawn(Plan(1, 1, 0, 1));
    const json line = engine.log.OfType("log").back();
    EXPECT_EQ(line["text"], "Level spawn complete! (Object count: 3)");
}

// The old track goes at once, even mid-frame: right after Spawn only the new clones are
// children, and the counters start over for the next plan.
TEST_F(SpawnerTest, SpawnReplacesTheOldTrackAtOnce) {
    // Both plans are drawn before the first Spawn(). Plan() calls Destroy(), so drawing the second
    // one later would leave it unclear whether Spawn() itself replaced the old track.
    const SpawnData first = Plan(4, 4, 1, 1);
    const SpawnData second = Plan(1, 1, 0, 2);
    spawner->Spawn(first);
    // A Ref turns false once its object is destroyed, so the old clones can be tested afterwards
    // without touching freed objects.
    std::vector<Ref<GameObject>> old;
    for (int i = 0; i < spawner->transform().childCount(); ++i) {
        old.emplace_back(&spawner->transform().GetChild(i)->gameObject());
    }

    // Starts at -1, a count no transform can have, so the test also fails if the callback doesn't
    // run.
    int childrenRightAfter = -1;
    bool oldGone = false;
    // The results are taken inside the callback, in the middle of the frame. Checked after
    // Frame(), a track removed just at the end of the frame would pass as well. The lambda
    // captures locals by reference, which is fine as long as the frame runs within this test.
    engine.CreateGameObject("Caller").AddComponent<fixture::CallInUpdate>().call = [&] {
        spawner->Spawn(second);
        childrenRightAfter = spawner->transform().childCount();
        oldGone = std::none_of(old.begin(), old.end(),
                               [](const Ref<GameObject>& o) { return static_cast<bool>(o); });
    };
    engine.Frame(fixture::kFrame);

    // Three items of the level 1 plan and the level end.
    EXPECT_EQ(childrenRightAfter, 4);
    EXPECT_TRUE(oldGone);
    EXPECT_EQ(spawner->spawnedGateCount, 0);
    EXPECT_EQ(spawner->spawnedCollectibleCount, 0);
    EXPECT_EQ(spawner->spawnedObstacleCount, 0);
    // This starting value fits the rules for a fresh plan: a previous gate keeps a gate from
    // coming first, and its distance of 0 puts the first item at z 0.
    EXPECT_EQ(spawner->previousItemInformation.type, kGate);
    EXPECT_EQ(spawner->previousItemInformation.distanceAfterThisObject, 0.f);
}

// A kind without a template takes the first entry, and the plan records that entry's kind.
TEST_F(SpawnerTest, AKindWithoutATemplateFallsBackToTheFirstEntry) {
    // The planned order is still collectible, gate, collectible, but the one entry serves all
    // three. The spacing follows the entry too, which gives z 0, 3 and 6.
    spawner->spawnObjectTypes = {{kGate, gate, kGateDistance, {}, {}}};
    const SpawnData plan = Plan(1, 1, 0, 3);
    EXPECT_EQ(Kinds(plan), (std::vector<ItemType>{kGate, kGate, kGate}));
    for (size_t i = 0; i < plan.Count(); ++i) {
        EXPECT_EQ((*plan.items)[i].spawnObject.Get(), gate);
        EXPECT_EQ((*plan.items)[i].pos.z, kGateDistance * static_cast<float>(i));
    }

    // Now the collectible entry is first, so the obstacles fall back to it. The plan keeps its
    // full size of 4 gates, 3 collectibles and 2 obstacles, 9 items, with no obstacle recorded
    // among them.
    spawner->spawnObjectTypes = {{kCollectible, collectible, kCollectibleDistance, {}, {}},
                                 {kGate, gate, kGateDistance, {}, {}}};
    for (uint64_t seed = 1; seed <= 20; ++seed) {
        const SpawnData mixed = Plan(4, 4, 2, seed);
        ASSERT_EQ(mixed.Count(), 9u);
        for (const ItemData& item : *mixed.items) {
            EXPECT_NE(item.type, kObstacle);
            EXPECT_EQ(item.spawnObject.Get(), TemplateOf(item.type));
        }
    }
}

TEST_F(SpawnerTest, AnItemWithoutATemplateIsLeftOut) {
    // The missing template belongs to the last item, whose position the level end is measured
    // from. Leaving that item out must not stop the level end from being placed.
    auto items = std::make_shared<std::vector<ItemData>>(std::vector<ItemData>{
        {kCollectible, collectible, kCollectibleDistance, {}, glm::vec3(1.f)},
        {kGate, nullptr, kGateDistance, {0.f, 0.f, 5.f}, glm::vec3(1.f)},
    });
    spawner->Spawn({items, 1});
    EXPECT_EQ(spawner->transform().childCount(), 2) << "the collectible and the level end";
    EXPECT_EQ(engine.log.OfType("layout").back()["items"].size(), 1u);
}

}  // namespace
}  // namespace sw
