/*
 * Checks how a set lays out copies of a pickup template in rows and columns, each cell filled or
 * left empty by chance. MakeSet creates a configured set, the next frame makes it place its
 * pickups as children, and Placed reads their local positions back. Most tests use a bare template
 * because only the layout matters to them; the last one uses the track's real template and looks
 * at the pickups themselves.
 */
#include "track/collectible_set.hpp"

#include <cmath>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "content/game_settings_asset.hpp"
#include "content/track_templates.hpp"
#include "flow/settings.hpp"
#include "platform/engine.hpp"
#include "platform/physics.hpp"
#include "support/frames.hpp"
#include "track/collectible.hpp"

namespace sw {
namespace {

class CollectibleSetTest : public ::testing::Test {
protected:
    void SetUp() override {
        content::AddSettings(engine);
        pickup = &engine.CreateTemplate("Pickup");
    }

    // The fields are filled in before the next Step, the frame in which the set reads them and
    // places its pickups.
    CollectibleSet& MakeSet(int rows, int columns, float chance, float rowGap, float columnGap) {
        CollectibleSet& set = engine.CreateGameObject("Set").AddComponent<CollectibleSet>();
        set.collectibleTemplate = pickup;
        set.noOfRows = rows;
        set.noOfColumns = columns;
        set.likelinessToSpawn = chance;
        set.rowSeperation = rowGap;
        set.columnSeperation = columnGap;
        return set;
    }

    // Local positions in child order, which is the order of placing; they don't depend on where
    // the set stands.
    static std::vector<glm::vec3> Placed(const CollectibleSet& set) {
        std::vector<glm::vec3> positions;
        for (int i = 0; i < set.transform().childCount(); ++i) {
            positions.push_back(set.transform().GetChild(i)->localPosition);
        }
        return positions;
    }

    void Step() { engine.Frame(support::kFrame); }

    MemoryPrefsStorage storage;
    Engine engine{5, storage};
    GameObject* pickup = nullptr;
};

TEST_F(CollectibleSetTest, FullChanceFillsTheGridCentredAcrossAndForwardAlong) {
    struct Case {
        const char* grid;
        int rows;
        int columns;
        float rowGap;
        float columnGap;
        std::vector<glm::vec3> expected;  // in placing order: rows, then columns within a row
    };
    // Columns are centred on x = 0 and rows run forward from z = 0. Three columns 1.5 apart stand
    // at -1.5, 0 and 1.5, two columns 2 apart at -1 and 1, and row 2 with a gap of 2 stands at z =
    // 4. A grid with no rows or no columns places nothing.
    const Case cases[] = {
        {"2 x 3",
         2,
         3,
         3.f,
         1.5f,
         {{-1.5f, 0.f, 0.f},
          {0.f, 0.f, 0.f},
          {1.5f, 0.f, 0.f},
          {-1.5f, 0.f, 3.f},
          {0.f, 0.f, 3.f},
          {1.5f, 0.f, 3.f}}},
        {"1 x 2", 1, 2, 3.f, 2.f, {{-1.f, 0.f, 0.f}, {1.f, 0.f, 0.f}}},
        {"3 x 1", 3, 1, 2.f, 1.5f, {{0.f, 0.f, 0.f}, {0.f, 0.f, 2.f}, {0.f, 0.f, 4.f}}},
        {"no rows", 0, 3, 3.f, 1.5f, {}},
        {"no columns", 2, 0, 3.f, 1.5f, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.grid);
        CollectibleSet& set = MakeSet(c.rows, c.columns, 1.f, c.rowGap, c.columnGap);
        // The set stands away from the origin, so pickups placed in world space instead of the
        // set's own would miss the expected positions.
        set.transform().localPosition = {4.f, 1.f, 20.f};
        Step();
        // Compared exactly, which works because these positions are whole or half numbers that a
        // float holds without rounding.
        EXPECT_EQ(Placed(set), c.expected);
        for (int i = 0; i < set.transform().childCount(); ++i) {
            const GameObject& clone = set.transform().GetChild(i)->gameObject();
            EXPECT_EQ(clone.name, "Pickup(Clone)");
            // A copy of a template must be an ordinary object of the scene and not a template
            // itself.
            EXPECT_FALSE(clone.isTemplate());
        }
    }
    EXPECT_EQ(pickup->transform().childCount(), 0) << "the template is left alone";
}

TEST_F(CollectibleSetTest, NoChanceLeavesTheGridEmpty) {
    CollectibleSet& set = MakeSet(4, 3, 0.f, 3.f, 1.5f);
    Step();
    EXPECT_EQ(set.transform().childCount(), 0);
}

// 300 sets of 6 cells on one seed: about half the cells filled, and the sets differ.
TEST_F(CollectibleSetTest, HalfChanceFillsAboutHalfTheCellsAnewForEverySet) {
    constexpr int kSets = 300;
    std::vector<CollectibleSet*> sets;
    for (int i = 0; i < kSets; ++i) {
        sets.push_back(&MakeSet(2, 3, 0.5f, 3.f, 1.5f));
    }
    // All the sets start in this one frame with the same settings, and still each must draw for
    // itself.
    Step();
    int filled = 0;
    std::set<std::string> patterns;
    for (const CollectibleSet* set : sets) {
        std::string pattern;
        for (const glm::vec3& at : Placed(*set)) {
            // Doubling x keeps its half through the cast: a pickup at x = -1.5, z = 3 adds
            // "-3,3;". Equal grids give equal strings, as pickups are read in placing order.
            pattern += std::to_string(static_cast<int>(at.x * 2.f)) + "," +
                       std::to_string(static_cast<int>(at.z)) + ";";
        }
        patterns.insert(pattern);
        filled += set->transform().childCount();
    }
    // Out of 1800 cells, 0.06 allows 108 either way, so 792 to 1008 filled cells pass. That is
    // about five standard deviations of a fair draw.
    EXPECT_NEAR(static_cast<double>(filled) / (kSets * 6), 0.5, 0.06);
    // Six cells allow 2^6 = 64 patterns, and 300 independent draws should meet nearly all of them,
    // so 40 leaves ample room.
    EXPECT_GT(patterns.size(), 40u) << "each set draws its own grid";
}

TEST_F(CollectibleSetTest, WithoutATemplateTheSetStaysEmpty) {
    CollectibleSet& set = MakeSet(2, 3, 1.f, 3.f, 1.5f);
    // Cleared before the first frame, so the set starts with nothing to copy: even at full chance
    // it must stay empty and leave a log entry.
    set.collectibleTemplate.Reset();
    Step();
    EXPECT_EQ(set.transform().childCount(), 0);
    EXPECT_FALSE(engine.log.OfType("log").empty());
}

// The set the track places: pickups the runner's collector recognises, on the track, each
// showing its own value.
TEST_F(CollectibleSetTest, TheTracksSetPlacesLabelledPickupsOnTheTrack) {
    const content::TrackTemplates& templates = content::GetTrackTemplates(engine);
    std::vector<Ref<GameObject>> sets;
    // Twenty sets, because a single one may by chance come out empty and leave nothing to check.
    for (int i = 0; i < 20; ++i) {
        sets.emplace_back(&engine.Instantiate(*templates.collectibleSet,
                                              {0.f, 0.f, 10.f * static_cast<float>(i)},
                                              glm::quat(1.f, 0.f, 0.f, 0.f)));
    }
    Step();
    Step();  // the pickups start after the sets that placed them
    int placed = 0;
    for (const Ref<GameObject>& set : sets) {
        for (int i = 0; i < set->transform().childCount(); ++i) {
            // A placed copy, which hides the fixture's bare template of the same name.
            const GameObject& pickup = set->transform().GetChild(i)->gameObject();
            ++placed;
            EXPECT_EQ(pickup.tag, "Collectible");
            const auto* sphere = pickup.GetComponentInChildren<SphereCollider>();
            ASSERT_NE(sphere, nullptr);
            EXPECT_TRUE(sphere->isTrigger);
            const auto* collectible = pickup.GetComponentInParent<Collectible>();
            ASSERT_NE(collectible, nullptr);
            EXPECT_NE(collectible->timeValue, 0.f);
            ASSERT_TRUE(collectible->timeValueText3D);
            EXPECT_FALSE(collectible->timeValueText3D->text().empty());
            ASSERT_FALSE(collectible->modelMeshRenderers.empty());
            const glm::vec3 at = pickup.transform().position();
            // The radius is added so that the pickup's edge, and not just its centre, has to stay
            // within the track.
            EXPECT_LE(std::abs(at.x) + sphere->radius, content::kTrackHalfWidth);
            // Measured from the set's own z, because the sets stand one behind another along the
            // track.
            EXPECT_LT(at.z - set->transform().position().z, content::kCollectibleSetDistance);
        }
    }
    // Guards against a pass in which all the sets were empty and the checks above never ran.
    EXPECT_GT(placed, 0);
}

}  // namespace
}  // namespace sw
