/*
 * Checks the bomb's mistake lights in the shipped gameplay scene. A light keeps its state apart
 * from what it shows: SetState stores the state at once, while the red view with its cross, flare
 * and camera shake follows a little later, so the tests step frames between the two. The last
 * tests go one level up, where the diffuser turns its mistake count into light states.
 */
#include "bomb/bomb_light.hpp"

#include <cmath>
#include <vector>

#include <gtest/gtest.h>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "bomb/diffuser.hpp"
#include "content/scenes.hpp"
#include "flow/level_manager.hpp"
#include "flow/settings.hpp"
#include "platform/camera.hpp"
#include "platform/camera_shake.hpp"
#include "platform/engine.hpp"
#include "platform/prefs.hpp"
#include "platform/singleton.hpp"
#include "support/frames.hpp"

namespace sw {
namespace {

using State = BombLight::State;

// Goes channel by channel so that a failure names the channel, with a few units of float rounding
// allowed.
void ExpectColor(const glm::vec4& actual, const glm::vec4& expected) {
    for (int i = 0; i < 4; ++i) {
        EXPECT_FLOAT_EQ(actual[i], expected[i]) << "channel " << i;
    }
}

// The shipped gameplay scene at level 1, stepped once so everything has started.
class Gameplay {
public:
    Gameplay() : engine(1, storage) {
        engine.SetBuildList(content::BuildList());
        engine.LoadScene(content::kGameplayScene);
        Step();
    }

    void Step(int frames = 1) { support::Step(engine, frames); }

    Diffuser& diffuser() const { return *(*FindInstance<LevelManager>(engine)).diffuser; }
    // Kept in the diffuser's order, which is also the order in which mistakes turn the lights red.
    // The pointers belong to the scene and are good only as long as its lights exist.
    std::vector<BombLight*> Lights() const {
        std::vector<BombLight*> lights;
        for (const Ref<BombLight>& light : diffuser().bombLights) {
            lights.push_back(light.Get());
        }
        return lights;
    }
    float Shake() const { return Camera::main(engine)->GetComponent<CameraShake>()->amount(); }

    MemoryPrefsStorage storage;
    Engine engine;
};

// Looks at the stored state and at what is shown, since for a few frames after SetState the two
// can differ.
void ExpectGreen(const BombLight& light) {
    const GameSettings& s = *Settings::s(light.engine());
    EXPECT_EQ(light.state, State::Green);
    ExpectColor(light.meshRenderer->materials.front().color, s.positiveColor);
    ExpectColor(light.light->color, s.positiveBombLightColor);
    EXPECT_FALSE(light.crossImage->enabled());
}

TEST(BombLightTest, EveryLightStartsGreenWithItsCrossHidden) {
    Gameplay game;
    const std::vector<BombLight*> lights = game.Lights();
    ASSERT_EQ(lights.size(), 3u);
    for (const BombLight* light : lights) {
        ExpectGreen(*light);
    }
}

// The state is stored at once; the light turns red, pops its cross, flares to six times its
// size and back, and shakes the camera a little, 0.05 s later.
TEST(BombLightTest, RedShowsTheMistakeViewFiftyMillisecondsLater) {
    Gameplay game;
    BombLight& light = *game.Lights()[1];
    const GameSettings& s = *Settings::s(game.engine);
    Transform& glow = light.light->transform();
    Transform& cross = light.crossImage->transform();
    // The resting sizes are read before the change, because both objects are scaled while the
    // mistake shows.
    const glm::vec3 glowScale = glow.localScale;
    const glm::vec3 crossScale = cross.localScale;
    const float shakeBefore = game.Shake();

    light.SetState(State::Red);
    EXPECT_EQ(light.state, State::Red);
    // Two frames are about 0.033 s, still short of the 0.05 s delay, so the old view has to be
    // there; the third frame below reaches it.
    game.Step(2);
    ExpectGreen(*game.Lights()[0]);
    ExpectColor(light.meshRenderer->materials.front().color, s.positiveColor);
    EXPECT_FALSE(light.crossImage->enabled());

    game.Step();
    ExpectColor(light.meshRenderer->materials.front().color, s.negativeColor);
    ExpectColor(light.light->color, s.negativeBombLightColor);
    EXPECT_TRUE(light.crossImage->enabled());
    // The cross grows into view, so on its first frame it is still under half its size.
    EXPECT_LT(cross.localScale.x, 0.5f * crossScale.x);
    EXPECT_NEAR(game.Shake(), shakeBefore + 0.2f, 1e-6f);

    bool flared = false;
    for (int frame = 0; frame < 40; ++frame) {
        game.Step();
        // The peak is looked for on each of the 40 frames, as the flare is back at rest by the end
        // of the loop.
        flared = flared || std::abs(glow.localScale.x - 6.f * glowScale.x) < 1e-4f;
    }
    EXPECT_TRUE(flared);
    // Exact on purpose of the rule that scaling ends on the resting size itself; a small error
    // left behind would add up over mistakes.
    EXPECT_EQ(glow.localScale, glowScale);
    EXPECT_EQ(cross.localScale, crossScale);
    for (const BombLight* other : {game.Lights()[0], game.Lights()[2]}) {
        ExpectGreen(*other);
    }
}

// Setting the state a light already has changes nothing: no second mistake view.
TEST(BombLightTest, SameStateAgainDoesNothing) {
    Gameplay game;
    BombLight& light = *game.Lights()[0];
    const glm::vec4 painted{0.1f, 0.2f, 0.3f, 1.f};
    // A hand-painted colour serves as a marker: a repaint by SetState would replace it.
    light.meshRenderer->material().color = painted;
    light.SetState(State::Green);
    ExpectColor(light.meshRenderer->material().color, painted);

    light.SetState(State::Red);
    // A second is enough for the first mistake view to play out, so what follows can only come
    // from the repeated call.
    game.Step(60);
    const glm::vec3 crossScale = light.crossImage->transform().localScale;
    const float shake = game.Shake();
    light.SetState(State::Red);
    game.Step(3);
    EXPECT_EQ(light.crossImage->transform().localScale, crossScale);
    // Bounded from above only, because a shake that is still fading may drop but must not grow.
    EXPECT_LT(game.Shake(), shake + 1e-6f);
}

// A mistake count and the number of lights it should turn red.
struct MistakeCase {
    int mistakes;
    int red;
};

// GoogleTest finds this by argument-dependent lookup and uses it to print the parameter, so it has
// to stay in the struct's namespace.
void PrintTo(const MistakeCase& c, std::ostream* out) {
    *out << c.mistakes << " mistakes";
}

class UpdateBombLightsTest : public ::testing::TestWithParam<MistakeCase> {};

TEST_P(UpdateBombLightsTest, LightsTheFirstLightsRedOnePerMistake) {
    Gameplay game;
    // The count is written directly, so the lights follow from it alone and no wire has to be cut.
    game.diffuser().mistakeCount = GetParam().mistakes;
    game.diffuser().UpdateBombLights();
    const std::vector<BombLight*> lights = game.Lights();
    for (int i = 0; i < static_cast<int>(lights.size()); ++i) {
        // With two mistakes lights 0 and 1 are red and light 2 stays green.
        EXPECT_EQ(lights[i]->state, i < GetParam().red ? State::Red : State::Green)
            << "light " << i;
    }
}

// Five mistakes are more than the three lights: all turn red and the rest of the count has no
// light to go to.
INSTANTIATE_TEST_SUITE_P(Mistakes, UpdateBombLightsTest,
                         ::testing::Values(MistakeCase{0, 0}, MistakeCase{1, 1}, MistakeCase{2, 2},
                                           MistakeCase{3, 3}, MistakeCase{5, 3}));

}  // namespace
}  // namespace sw
