#include "ui/reward_animation.hpp"

#include <gtest/gtest.h>

#include "../flow/level_fixture.hpp"
#include "ui/level_panel.hpp"

namespace sw {
namespace {

using fixture::GameplayRun;

// The won panel's reward plays over the panel's own entry and leaves it as it was: the stars
// come once the level number has landed, the glow swells and keeps breathing.
TEST(RewardAnimationTest, TheStarsComeAfterTheLevelNumberAndTheEntryStaysAsItWas) {
    GameplayRun run;
    RewardAnimation* found = run.engine.FindObjectOfType<RewardAnimation>(true);
    ASSERT_NE(found, nullptr);
    GameObject* panel = &found->gameObject();
    const RewardAnimation* reward = panel->GetComponent<RewardAnimation>();
    const LevelCompletedPanel* entry = panel->GetComponent<LevelCompletedPanel>();
    ASSERT_NE(reward, nullptr);
    ASSERT_EQ(reward->stars.size(), 3u);
    const double start = run.engine.time.time;
    run.InFrame([&] { panel->SetActive(true); });
    const auto at = [&](double seconds) {
        while (run.engine.time.time < start + seconds - 1e-9) {
            run.Step();
        }
    };
    const auto starScale = [&](size_t i) { return reward->stars[i]->localScale.x; };
    at(0.5);
    EXPECT_EQ(entry->elements.Level->localScale.x, 0.f);
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(starScale(i), 0.f);
    }
    at(RewardAnimation::kFirstStarDelay + 0.1);
    EXPECT_GT(starScale(0), 0.f);
    EXPECT_EQ(starScale(2), 0.f) << "one after another";
    at(1.4);
    // The entry's own end state, as the panels have it.
    for (const Ref<Transform>& element : {entry->elements.Level, entry->elements.Ribbon,
                                          entry->elements.Feedback, entry->elements.Button}) {
        EXPECT_NEAR(element->localScale.x, 1.f, 1e-4f);
    }
    at(RewardAnimation::kFirstStarDelay + 2 * RewardAnimation::kStarStagger +
       RewardAnimation::kStarSeconds + 0.05);
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_NEAR(starScale(i), 1.f, 1e-4f);
    }
    // Breathing between its two alphas, long after.
    float low = 1.f;
    float high = 0.f;
    at(2.0);
    for (int i = 0; i < 150; ++i) {
        run.Step();
        low = std::min(low, reward->glow->color.w);
        high = std::max(high, reward->glow->color.w);
    }
    EXPECT_LT(low, RewardAnimation::kGlowLowAlpha + 0.05f);
    EXPECT_GT(high, RewardAnimation::kGlowAlpha - 0.05f);
}

}  // namespace
}  // namespace sw
