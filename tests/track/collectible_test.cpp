/*
 * Checks a pickup's value, its label and colour, and what happens when it is collected. MakePickup
 * sets the value and the random flag, and the first frame after that settles the value and dresses
 * the pickup to match, so the tests step once before reading anything. Collecting is checked
 * through the return value, the shrinking model and the records in the engine's log.
 */
#include "track/collectible.hpp"

#include <iterator>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "content/game_settings_asset.hpp"
#include "flow/settings.hpp"
#include "platform/engine.hpp"
#include "support/frames.hpp"

namespace sw {
namespace {

class CollectibleTest : public ::testing::Test {
protected:
    // The pickup takes its colours from the settings, so they have to exist before the first
    // frame.
    void SetUp() override { content::AddSettings(engine); }

    // A pickup with a two-part model and a label, as the track's pickups are built.
    Collectible& MakePickup(float value, bool isRandom) {
        GameObject& root = engine.CreateGameObject("Pickup");
        Collectible& pickup = root.AddComponent<Collectible>();
        pickup.timeValue = value;
        pickup.isRandom = isRandom;
        // Two parts, so that a colour given only to the first renderer would show.
        for (const char* part : {"Shell", "Core"}) {
            GameObject& model = engine.CreateGameObject(part, &root.transform());
            pickup.modelMeshRenderers.emplace_back(&model.AddComponent<MeshRenderer>());
        }
        GameObject& label = engine.CreateGameObject("Label", &root.transform());
        pickup.timeValueText3D = &label.AddComponent<TextMesh>();
        return pickup;
    }

    void Step() { engine.Frame(support::kFrame); }

    MemoryPrefsStorage storage;
    Engine engine{11, storage};
};

TEST_F(CollectibleTest, LabelAndColourShowTheValue) {
    struct Case {
        float value;
        const char* label;
        bool positive;
    };
    // A plus sign and the positive colour need a value above zero: 0 gets the label "0" and the
    // negative colour. Fractions are kept, so 2.5 reads "+2.5" and not a rounded number.
    const Case cases[] = {
        {3.f, "+3", true},
        {-2.f, "-2", false},
        {0.f, "0", false},
        {2.5f, "+2.5", true},
        {-0.5f, "-0.5", false},
        {0.25f, "+0.25", true},
        {1000000.f, "+1000000", true},  // a plain number, never an exponent form
    };
    std::vector<Collectible*> pickups;
    for (const Case& c : cases) {
        pickups.push_back(&MakePickup(c.value, false));
    }
    Step();
    const GameSettings& asset = *Settings::s(engine);
    for (size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.label);
        const Collectible& pickup = *pickups[i];
        EXPECT_EQ(pickup.timeValue, c.value) << "a fixed value is kept";
        EXPECT_EQ(pickup.timeValueText3D->text(), c.label);
        const glm::vec4 expected = c.positive ? asset.positiveColor : asset.negativeColor;
        for (const Ref<MeshRenderer>& renderer : pickup.modelMeshRenderers) {
            EXPECT_EQ(renderer->material().color, expected);
        }
    }
}

// Many random pickups on one seed: the bounds must hold for each, the odds over all of them
// within a bound far wider than the chance spread of 2000 draws.
TEST_F(CollectibleTest, RandomValuesKeepTheirRangeAndOdds) {
    struct Case {
        const char* layout;
        bool replay;
        double negativeShare;
    };
    const Case cases[] = {{"new layout", false, 0.5}, {"replay", true, 0.25}};
    constexpr int kPickups = 2000;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.layout);
        // Set before the step, since the pickups draw their values in that frame. Each case sets
        // it explicitly, because it stays on the settings from one case to the next.
        Settings::Instance(engine).shouldLoadPreviousSetup = c.replay;
        // The first case's pickups remain in the engine during the second, so each case checks
        // only its own list.
        std::vector<Ref<Collectible>> pickups;
        for (int i = 0; i < kPickups; ++i) {
            // The value starts at 0, which is no valid draw, so a pickup that never drew fails the
            // check for zero below.
            pickups.emplace_back(&MakePickup(0.f, true));
        }
        Step();
        std::map<int, int> seen;
        int negatives = 0;
        for (const Ref<Collectible>& pickup : pickups) {
            const float value = pickup->timeValue;
            // The cast drops any fraction, so only a whole number equals itself afterwards.
            ASSERT_EQ(value, static_cast<float>(static_cast<int>(value))) << "whole seconds";
            ASSERT_NE(value, 0.f);
            ASSERT_GE(value, -2.f);
            ASSERT_LE(value, 4.f);
            ++seen[static_cast<int>(value)];
            negatives += value < 0.f ? 1 : 0;
            // to_string writes the minus itself, so only the plus has to be added: 3 gives "+3"
            // and -2 gives "-2".
            const std::string label =
                std::string(value > 0.f ? "+" : "") + std::to_string(static_cast<int>(value));
            ASSERT_EQ(pickup->timeValueText3D->text(), label);
        }
        // The checks above leave just six possible values, so a count of six means that each one
        // came up.
        EXPECT_EQ(seen.size(), 6u) << "-2, -1 and 1 to 4 all occur";
        // Of 2000 pickups, 0.06 allows 120 either way: 880 to 1120 negatives pass for a new layout
        // and 380 to 620 for a replay. The two ranges don't meet, so mixing up the modes fails.
        EXPECT_NEAR(static_cast<double>(negatives) / kPickups, c.negativeShare, 0.06);
    }
}

TEST_F(CollectibleTest, CollectsOnceShrinksAwayAndStays) {
    Collectible& pickup = MakePickup(3.f, false);
    Step();
    EXPECT_TRUE(pickup.Collect());
    // Refused in the same frame, before any shrinking, so the first call alone must mark the
    // pickup as collected.
    EXPECT_FALSE(pickup.Collect());
    EXPECT_TRUE(pickup.isCollected);

    for (int frame = 0; frame < 22; ++frame) {  // 0.35 s and a frame
        Step();
    }
    EXPECT_EQ(pickup.transform().localScale, glm::vec3(0.f));
    EXPECT_TRUE(pickup.gameObject().activeInHierarchy()) << "neither destroyed nor hidden";
    EXPECT_FALSE(pickup.Collect());

    // Collect was called three times by now, but only the first call may leave a pickup record and
    // a haptic.
    const auto pickups = engine.log.OfType("pickup");
    ASSERT_EQ(pickups.size(), 1u);
    EXPECT_EQ(pickups[0]["value"], 3.0);
    const auto haptics = engine.log.OfType("haptic");
    ASSERT_EQ(haptics.size(), 1u);
    EXPECT_EQ(haptics[0]["kind"], "medium");
}

TEST_F(CollectibleTest, CollectsSilentlyWhileHapticsAreOff) {
    // Switching haptics off must drop only the haptic record; the pickup itself is still collected
    // and logged.
    engine.services.haptics->enabled = false;
    Collectible& pickup = MakePickup(-1.f, false);
    Step();
    EXPECT_TRUE(pickup.Collect());
    EXPECT_TRUE(engine.log.OfType("haptic").empty());
    EXPECT_EQ(engine.log.OfType("pickup").size(), 1u);
}

}  // namespace
}  // namespace sw
