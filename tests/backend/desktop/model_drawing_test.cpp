// The character as the window draws it: the woman's body, props in her hands, the limp body
// once the ragdoll takes over, and the boots left standing after a loss.

#include <GLES3/gl3.h>

#include <array>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "backend/desktop/gl_context.hpp"
#include "backend/desktop/multisample_frame.hpp"
#include "backend/desktop/window.hpp"
#include "backend/gl/renderer.hpp"
#include "content/scenes.hpp"
#include "flow/level_manager.hpp"
#include "platform/camera.hpp"
#include "platform/engine.hpp"
#include "platform/mesh_renderer.hpp"
#include "runner/boot.hpp"
#include "runner/model_controller.hpp"
#include "runner/ragdoll_controller.hpp"
#include "support/frames.hpp"
#include "test_environment.hpp"

namespace sw {
namespace {

constexpr int kWidth = Window::kDefaultWidth;
constexpr int kHeight = Window::kDefaultHeight;

struct Rgb {
    int r, g, b;
};

class ModelDrawingTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!testing::EnsureDisplay()) {
            GTEST_SKIP() << "no X display, and Xvfb would not start";
        }
        std::string error;
        ASSERT_TRUE(window.Open(kWidth, kHeight, context, error)) << error;
        ASSERT_TRUE(renderer.emplace().Init(error)) << error;
        engine.emplace(3, storage);
        engine->SetBuildList(content::BuildList());
        engine->LoadScene(content::kGameplayScene);
        Step(5);
        // The start menu dims the picture; these checks want the scene's own colours.
        engine->Find("MainMenuPanel")->SetActive(false);
        model = engine->FindObjectOfType<ModelController>();
    }
    void TearDown() override {
        engine.reset();
        renderer.reset();
    }

    void Step(int frames) {
        for (int i = 0; i < frames; ++i) {
            engine->input.BeginFrame(kWidth, kHeight);
            engine->Frame(support::kFrame);
        }
    }

    // As the window's loop draws: into the multisampled frame, then resolved into the window.
    void Draw() {
        frame.Begin(framebuffer());
        renderer->Draw(*engine, framebuffer());
        frame.Resolve();
        glFinish();
    }

    glm::ivec2 framebuffer() const { return window.framebufferSize(); }

    // The colour drawn where that world point shows.
    Rgb At(const glm::vec3& world) const {
        const glm::vec3 p = Camera::main(*engine)->WorldToScreenPoint(world);
        const glm::vec2 scale = glm::vec2(framebuffer()) / glm::vec2(kWidth, kHeight);
        std::array<unsigned char, 4> pixel{};
        glReadPixels(static_cast<int>(p.x * scale.x), static_cast<int>(p.y * scale.y), 1, 1,
                     GL_RGBA, GL_UNSIGNED_BYTE, pixel.data());
        return {pixel[0], pixel[1], pixel[2]};
    }

    // Whether a boot-dark pixel shows within reach pixels of where that world point projects.
    bool DarkNear(const glm::vec3& world, int reach) const {
        const glm::vec3 p = Camera::main(*engine)->WorldToScreenPoint(world);
        const glm::vec2 scale = glm::vec2(framebuffer()) / glm::vec2(kWidth, kHeight);
        const int side = 2 * reach + 1;
        std::vector<unsigned char> pixels(static_cast<size_t>(side * side) * 4);
        glReadPixels(static_cast<int>(p.x * scale.x) - reach,
                     static_cast<int>(p.y * scale.y) - reach, side, side, GL_RGBA, GL_UNSIGNED_BYTE,
                     pixels.data());
        for (size_t i = 0; i < pixels.size(); i += 4) {
            if (Dark({pixels[i], pixels[i + 1], pixels[i + 2]})) {
                return true;
            }
        }
        return false;
    }

    static bool Pink(Rgb c) { return c.r > c.g + 40 && c.r > c.b + 20; }
    static bool Green(Rgb c) { return c.g > c.r + 60 && c.g > c.b + 60; }
    static bool Dark(Rgb c) { return c.r < 90 && c.g < 70 && c.b < 60; }

    glm::vec3 WomanAt(const glm::vec3& local) const {
        return model->woman->transform().TransformPoint(local);
    }

    Window window;
    GlContext context;
    std::optional<Renderer> renderer;
    MultisampleFrame frame;
    MemoryPrefsStorage storage;
    std::optional<Engine> engine;
    ModelController* model = nullptr;
};

TEST_F(ModelDrawingTest, TheWomanCarriesPropsAndGoesLimpWhenTheRagdollTakesOver) {
    // The torso, in her top's colour, just below the bomb she holds up.
    const glm::vec3 torso = WomanAt({0.f, 0.55f, 0.f});
    Draw();
    EXPECT_TRUE(Pink(At(torso)));

    GameObject& cup = engine->CreateTemplate("Cup");
    cup.transform().localScale = glm::vec3(0.3f);
    cup.AddComponent<MeshRenderer>().material().color = {0.1f, 0.9f, 0.1f, 1.f};
    model->PlaceObjectAtHand(cup);
    Step(1);
    Draw();
    EXPECT_TRUE(Green(At(model->leftHand->position())));
    EXPECT_TRUE(Green(At(model->rightHand->position())));
    Step(130);
    Draw();
    EXPECT_FALSE(Green(At(model->leftHand->position()))) << "the props are gone after 2 s";

    model->woman->GetComponent<RagdollController>()->SetRagdoll(true);
    Step(1);
    Draw();
    EXPECT_FALSE(Pink(At(torso)));
    // Lying on her back, her top along the ground behind her feet.
    EXPECT_TRUE(Pink(At(WomanAt({0.f, 0.13f, -0.6f}))));
}

TEST_F(ModelDrawingTest, TheBootsStandWhereTheyWereLeft) {
    LevelManager::Instance(*engine).GameLostEvent().Raise();
    // The body would be gone in the explosion; only the boots should be seen here.
    model->woman->transform().Find("Body")->gameObject().SetActive(false);
    // Past the explosion's flash and fireball, which cover the spot at first.
    Step(150);
    Draw();
    std::vector<Boot*> boots;
    engine->FindObjectsOfType(boots);
    ASSERT_EQ(boots.size(), 2u);
    for (const Boot* boot : boots) {
        // The camera shakes on a loss, so the boot may show a little off its projected point.
        EXPECT_TRUE(DarkNear(boot->transform().position() + glm::vec3(0.f, 0.05f, 0.f), 24));
    }
}

// The window draws its first frame twice, once to rehearse it in a frame of one pixel
// (MultisampleFrame::Rehearse), and the frame must look as if drawn once: the body's pose moves
// on with the game's frames, not the draws, and the rehearsal leaves the window's frame alone.
TEST_F(ModelDrawingTest, AFrameDrawnAgainOrRehearsedLooksTheSame) {
    Step(20);
    const auto picture = [&] {
        Draw();
        std::vector<unsigned char> pixels(static_cast<size_t>(kWidth * kHeight) * 4);
        glReadPixels(0, 0, kWidth, kHeight, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
        return pixels;
    };
    const std::vector<unsigned char> once = picture();
    EXPECT_TRUE(once == picture()) << "drawn again";
    frame.Rehearse([&] { renderer->Draw(*engine, framebuffer()); }, nullptr);
    EXPECT_TRUE(once == picture()) << "drawn after a rehearsal";
}

}  // namespace
}  // namespace sw
