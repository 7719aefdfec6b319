#include "track/torch.hpp"

#include <cmath>

#include <gtest/gtest.h>

#include "../bomb/fuse_bench.hpp"
#include "../runner/run_fixture.hpp"
#include "content/track_templates.hpp"
#include "platform/engine.hpp"

namespace sw {
namespace {

using test_scene::FuseBench;

// A torch flame small enough to touch one segment of the bench's fuse (one unit apart).
Torch& PlaceTorch(FuseBench& bench, const glm::vec3& at) {
    GameObject& object = bench.engine.CreateGameObject("Torch");
    object.transform().localPosition = at;
    BoxCollider& box = object.AddComponent<BoxCollider>();
    box.isTrigger = true;
    box.size = glm::vec3(0.4f);
    return object.AddComponent<Torch>();
}

struct TouchCase {
    int segment;
    float secondsPerComponent;
    float remaining;
};

class TorchTouchTest : public ::testing::TestWithParam<TouchCase> {};

TEST_P(TorchTouchTest, SetsTheCountdownToTheTouchedSegment) {
    const TouchCase& c = GetParam();
    FuseBench bench(30, c.secondsPerComponent);
    bench.ShowRemaining(20.f);
    const glm::vec3 at = bench.segment(c.segment).transform().position();
    Torch& torch = PlaceTorch(bench, at);
    bench.engine.Frame(support::kFrame);
    EXPECT_FLOAT_EQ(bench.bomb->remainingTime, c.remaining);

    // Every touch acts: away, time gained, and back again.
    torch.transform().localPosition = at + glm::vec3(0.f, 5.f, 0.f);
    bench.ShowRemaining(20.f);
    torch.transform().localPosition = at;
    bench.engine.Frame(support::kFrame);
    EXPECT_FLOAT_EQ(bench.bomb->remainingTime, c.remaining);
}

INSTANTIATE_TEST_SUITE_P(Segments, TorchTouchTest,
                         ::testing::Values(TouchCase{5, 1.5f, 7.5f}, TouchCase{4, 2.f, 8.f},
                                           TouchCase{0, 1.f, 0.f}));

TEST(TorchTest, IgnoresWhatIsNotAFuseSegment) {
    FuseBench bench(30, 1.f);
    bench.ShowRemaining(20.f);
    Torch& torch = PlaceTorch(bench, {0.f, 10.f, 0.f});
    GameObject& fuse = bench.rope->gameObject();

    // Tagged like the fuse but no segment, a segment not tagged, and a segment of no fuse.
    GameObject& knot = bench.engine.CreateGameObject("Knot", &fuse.transform());
    knot.tag = "Rope";
    Collider& knotCollider = knot.AddComponent<SphereCollider>();
    bench.segment(3).gameObject().tag = "Untagged";
    GameObject& loose = bench.engine.CreateGameObject("Loose");
    loose.tag = "Rope";
    loose.AddComponent<RopeComponent>();
    Collider& looseCollider = loose.AddComponent<SphereCollider>();

    torch.OnTriggerEnter(knotCollider);
    torch.OnTriggerEnter(*bench.segment(3).GetComponent<SphereCollider>());
    torch.OnTriggerEnter(looseCollider);
    EXPECT_FLOAT_EQ(bench.bomb->remainingTime, 20.f);
}

// The track's obstacle carries a torch just beyond its puddle, as high as the bomb's fuse.
class TrackTorchTest : public ::testing::TestWithParam<float> {};

TEST_P(TrackTorchTest, TouchesTheFuseOnlyOfARunnerRightThrough) {
    const float obstacleX = GetParam();
    run_testing::RunScene run;
    const content::TrackTemplates& templates = content::GetTrackTemplates(run.engine);
    run.engine.Instantiate(*templates.obstacle, {obstacleX, 0.f, 15.f},
                           glm::quat(1.f, 0.f, 0.f, 0.f));
    run.StartRun();
    Bomb& bomb = run.bomb();
    bomb.remainingTime = 12.3f;
    int touches = 0;
    for (int frame = 0; frame < 600 && run.runner().position().z < 22.f; ++frame) {
        const float before = bomb.remainingTime;
        run.Step();
        // The countdown only lowers the time; a touch sets a whole segment's worth (1 s each),
        // which this frame's countdown (after the physics step) lowers by a few hundredths.
        if (std::abs(bomb.remainingTime - before) > 0.2f) {
            ++touches;
            const float whole = std::ceil(bomb.remainingTime);
            EXPECT_LT(whole - bomb.remainingTime, 0.1f);
        }
    }
    ASSERT_GE(run.runner().position().z, 22.f);
    if (obstacleX == 0.f) {
        EXPECT_GT(touches, 0);
    } else {
        EXPECT_EQ(touches, 0);
    }
}

INSTANTIATE_TEST_SUITE_P(ObstacleX, TrackTorchTest, ::testing::Values(0.f, -2.5f));

}  // namespace
}  // namespace sw
