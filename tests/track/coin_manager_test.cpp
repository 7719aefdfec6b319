/*
 * Checks that coins start on the manager's rectangle where a world point shows on the screen, fly
 * to a destination and raise an event once enough have arrived. GenerateCoins puts the coins in
 * place at once as children of the manager, and the frames stepped afterwards move them. The tests
 * therefore step the engine and read the children back through Coins, while the fixture counts the
 * raised events.
 */
#include "track/coin_manager.hpp"

#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "platform/engine.hpp"
#include "platform/singleton.hpp"
#include "platform/ui.hpp"
#include "support/frames.hpp"
#include "track/coin.hpp"

namespace sw {
namespace {

using support::kFrame;

// A camera at the origin looking along +z, and the coin manager on a full-screen rectangle of
// a 1080 x 1920 canvas, with the destination in its top-right corner.
class CoinManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        GameObject& camera = engine.CreateGameObject("Main Camera");
        camera.tag = "MainCamera";
        cam = &camera.AddComponent<Camera>();

        GameObject& canvas = engine.CreateGameObject("Canvas");
        canvas.AddComponent<Canvas>();
        GameObject& burst = engine.CreateGameObject("CoinBurst", &canvas.transform());
        burst.AddComponent<RectTransform>().sizeDelta = {1080.f, 1920.f};
        manager = &burst.AddComponent<CoinManager>();
        GameObject& counter = engine.CreateGameObject("CoinCounter", &burst.transform());
        // Measured from the centre of the rectangle, whose corner lies at (540, 960), so the
        // destination is 60 units in from both edges.
        counter.transform().localPosition = {480.f, 900.f, 0.f};
        manager->coinUIDestination = &counter.transform();

        GameObject& coin = engine.CreateTemplate("Coin");
        coin.AddComponent<Coin>();
        coin.AddComponent<RectTransform>().sizeDelta = {40.f, 40.f};
        coin.AddComponent<Image>().sprite = "coin";
        manager->coinTemplate = &coin;
        manager->CoinTargetReached().Subscribe(*manager, [this] { ++raised; });
        // One frame before the test proper, so the input knows the screen size and the new
        // components have run once before coins are asked for.
        Step();
    }

    // The screen size is handed over anew each frame, so a test changes it by setting the two
    // fields and stepping.
    void Step() {
        engine.input.BeginFrame(screenWidth, screenHeight);
        engine.Frame(kFrame);
    }

    // A point 10 units in front of the camera that shows at this pixel.
    glm::vec3 WorldPointAt(glm::vec2 pixel) const {
        // The 10 units run along the ray, so a point away from the centre of the screen has a
        // depth of less than 10.
        const Ray ray = cam->ScreenPointToRay(pixel);
        return ray.origin + ray.direction * 10.f;
    }

    // In child order: the tests count on new coins following the earlier ones, so that the old
    // count is the index of the first new coin.
    std::vector<Transform*> Coins() const {
        std::vector<Transform*> coins;
        const Transform& t = manager->transform();
        for (int i = 0; i < t.childCount(); ++i) {
            // The counter is a child of the manager too and must not be taken for a coin.
            if (t.GetChild(i)->gameObject().GetComponent<Coin>() != nullptr) {
                coins.push_back(t.GetChild(i));
            }
        }
        return coins;
    }

    MemoryPrefsStorage storage;
    Engine engine{9, storage};
    int screenWidth = 1080;
    int screenHeight = 1920;
    Camera* cam = nullptr;
    CoinManager* manager = nullptr;
    int raised = 0;
};

TEST_F(CoinManagerTest, CoinsStartWhereTheWorldPointShowsOnTheScreen) {
    struct Case {
        const char* what;
        int width;
        int height;
        glm::vec2 pixel;
        glm::vec3 start;  // in the manager's space, its centre at 0
    };
    // The start is the pixel's offset from the screen's centre, scaled to the canvas. For the
    // upper right, (1000, 1800) - (540, 960) = (460, 840). On the half-size screen, (405, 240) -
    // (270, 480) = (135, -240), and the canvas is twice as large, which gives (270, -480).
    const Case cases[] = {
        {"the centre", 1080, 1920, {540.f, 960.f}, {0.f, 0.f, 0.f}},
        {"lower left", 1080, 1920, {270.f, 480.f}, {-270.f, -480.f, 0.f}},
        {"upper right", 1080, 1920, {1000.f, 1800.f}, {460.f, 840.f, 0.f}},
        {"a half-size screen", 540, 960, {405.f, 240.f}, {270.f, -480.f, 0.f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        screenWidth = c.width;
        screenHeight = c.height;
        // The new screen size has to reach the engine before the pixel is turned into a ray.
        Step();
        // Coins of the earlier cases are still there, so only those from this index on are
        // checked.
        const size_t before = Coins().size();
        const glm::vec3 world = WorldPointAt(c.pixel);
        const glm::vec3 onScreen = cam->WorldToScreenPoint(world);
        EXPECT_NEAR(onScreen.x, c.pixel.x, 0.01f);
        EXPECT_NEAR(onScreen.y, c.pixel.y, 0.01f);
        // With the camera at the origin, the normalized world point is the ray's direction, and
        // its z times 10 is the depth.
        EXPECT_NEAR(onScreen.z, 10.f * glm::normalize(world).z, 1e-3f);

        manager->GenerateCoins(world, 2);
        const std::vector<Transform*> coins = Coins();
        ASSERT_EQ(coins.size(), before + 2);
        for (size_t i = before; i < coins.size(); ++i) {
            // No frame has run since the coins were made, so they still stand at their starting
            // point.
            const Transform& coin = *coins[i];
            EXPECT_NEAR(coin.localPosition.x, c.start.x, 0.02f);
            EXPECT_NEAR(coin.localPosition.y, c.start.y, 0.02f);
            EXPECT_EQ(coin.localPosition.z, 0.f);
            EXPECT_EQ(coin.localScale, glm::vec3(3.f));
            EXPECT_EQ(coin.localRotation, glm::quat(1.f, 0.f, 0.f, 0.f));
        }
    }
}

TEST_F(CoinManagerTest, CoinsScatterPauseAndFlyToTheDestination) {
    // Taken in world space, as the coins are compared with it there at the end.
    const glm::vec3 destination = manager->coinUIDestination->position();
    manager->GenerateCoins(WorldPointAt({540.f, 960.f}), 5);
    for (int frame = 0; frame < 13; ++frame) {  // the scatter, 0.2 s
        Step();
    }
    const std::vector<Transform*> coins = Coins();
    std::vector<glm::vec3> scattered;
    for (const Transform* coin : coins) {
        scattered.push_back(coin->localPosition);
        // The coins start at the manager's centre, so the length of the local position is the
        // distance scattered, at most 150 apart from rounding.
        EXPECT_LE(glm::length(coin->localPosition), 150.f + 0.01f);
    }
    EXPECT_NE(scattered.front(), scattered.back()) << "each coin takes its own way";
    for (int frame = 0; frame < 24; ++frame) {  // the pause, to 0.6 s
        Step();
    }
    for (size_t i = 0; i < coins.size(); ++i) {
        // Compared without a tolerance, because a coin must not move at all during the pause.
        EXPECT_EQ(coins[i]->localPosition, scattered[i]);
    }
    // Brings the total to 97 frames, about 1.6 s, by which time every coin has landed.
    for (int frame = 0; frame < 60; ++frame) {
        Step();
    }
    for (const Transform* coin : coins) {
        EXPECT_NEAR(glm::distance(coin->position(), destination), 0.f, 1e-2f);
        EXPECT_TRUE(coin->gameObject().activeInHierarchy()) << "arrived coins stay";
    }
}

TEST_F(CoinManagerTest, TheFifthArrivalReachesTheTargetOnce) {
    EXPECT_EQ(manager->targetCoins, 5);
    manager->GenerateCoins(WorldPointAt({300.f, 700.f}), 5);
    int frames = 0;
    // The limit of 200 frames, over 3 s, ends the loop if the event never comes; the assertion
    // below then fails instead of the test hanging.
    while (raised == 0 && frames < 200) {
        Step();
        ++frames;
    }
    ASSERT_EQ(raised, 1);
    const double seconds = frames * kFrame;
    // The fifth coin lands between 1.1 and 1.4 s. One frame is added at the top because an arrival
    // only shows at the end of a frame, and 1e-6 absorbs the rounding of frames times kFrame.
    EXPECT_GE(seconds, 1.1 - 1e-6);
    EXPECT_LE(seconds, 1.4 + kFrame + 1e-6);
    EXPECT_EQ(manager->currentCoins, 5);
    EXPECT_TRUE(manager->coinTargetReached);

    manager->GenerateCoins(WorldPointAt({300.f, 700.f}), 3);
    for (int frame = 0; frame < 120; ++frame) {
        Step();
    }
    // Arrivals go on being counted past the target, 5 + 3 = 8, but the event is not raised again.
    EXPECT_EQ(manager->currentCoins, 8);
    EXPECT_EQ(raised, 1);
}

TEST_F(CoinManagerTest, NothingToStartMakesNoCoins) {
    manager->GenerateCoins(WorldPointAt({540.f, 960.f}), 0);
    manager->GenerateCoins(WorldPointAt({540.f, 960.f}), -3);
    EXPECT_TRUE(Coins().empty());

    // Without a template the call makes no coins even for a valid count, and there must be a log
    // entry.
    manager->coinTemplate.Reset();
    manager->GenerateCoins(WorldPointAt({540.f, 960.f}), 2);
    EXPECT_TRUE(Coins().empty());
    ASSERT_FALSE(engine.log.OfType("log").empty());
}

TEST_F(CoinManagerTest, OneManagerIsRegistered) {
    EXPECT_EQ(&CoinManager::Instance(engine), manager);
    // Held through a Ref, which reads as empty once the object is gone; a plain reference would
    // dangle after the next line.
    Ref<GameObject> second = &engine.CreateGameObject("SecondBurst");
    second->AddComponent<CoinManager>();
    EXPECT_FALSE(second) << "a later manager removes its own object";

    engine.Destroy(manager->gameObject());
    // No frame is stepped after Destroy, so the lookup has to come back null straight away,
    // without creating a manager.
    EXPECT_EQ(FindInstance<CoinManager>(engine), nullptr) << "none is made in its place";
}

}  // namespace
}  // namespace sw
