/*
 * Plays the interface's timed sequences frame by frame and checks scales, alphas and positions at
 * moments just before and just after each sequence should end. The menu, level panel and
 * black-fade tests load the full gameplay scene through a shared fixture, while the others build a
 * bare engine with one or two objects and set the component's fields before the first frame runs.
 * Time moves only when a test calls Frame, so a duration is a count of 1/60 s steps. Checks at an
 * end time usually allow a frame or more extra, as summed float steps may fall just short of it.
 */
#include <cmath>
#include <optional>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "backend/headless/headless_runner.hpp"
#include "content/scenes.hpp"
#include "flow/level_manager.hpp"
#include "platform/camera.hpp"
#include "platform/engine.hpp"
#include "platform/mesh_renderer.hpp"
#include "platform/prefs.hpp"
#include "platform/text_mesh.hpp"
#include "platform/ui.hpp"
#include "support/frames.hpp"
#include "ui/button_animations.hpp"
#include "ui/canvas_rotation.hpp"
#include "ui/feedback_manager.hpp"
#include "ui/game_play_screen.hpp"
#include "ui/level_number.hpp"
#include "ui/level_panel.hpp"
#include "ui/loader_panel.hpp"
#include "ui/popup_controller.hpp"
#include "ui/ui_manager.hpp"

namespace sw {
namespace {

using support::kFrame;

// The gameplay scene of a first launch, caught in the frame that starts it: a frame of no
// time, so that every sequence begun at the start is still at its 0 s.
class PanelScene {
public:
    // The stored prefs go in before the engine is built on them, and the build list before the
    // scene is loaded. With no argument the storage holds nothing, which is the first launch; a
    // JSON string stands for a returning player.
    explicit PanelScene(std::optional<std::string> stored = std::nullopt) {
        storage.stored = stored;
        engine.emplace(1, storage);
        engine->SetBuildList(content::BuildList());
        engine->LoadScene(content::kGameplayScene);
        engine->Frame(0.0);
    }

    void StepSeconds(double seconds) {
        // Rounding keeps a quotient such as 17.999 from losing a frame: 0.3 s gives 18 frames, and
        // 1.2 s + kFrame gives 73.
        for (int i = 0; i < static_cast<int>(std::lround(seconds / kFrame)); ++i) {
            engine->Frame(kFrame);
        }
    }
    // Counts the log records that hold every field of the pattern with an equal value; further
    // fields in a record are ignored. The pattern must have a string "type", since that selects
    // the records to look through.
    size_t Count(const nlohmann::json& pattern) const {
        size_t count = 0;
        for (const nlohmann::json& record :
             engine->log.OfType(pattern["type"].get<std::string>())) {
            bool matches = true;
            for (const auto& [key, value] : pattern.items()) {
                matches = matches && record.contains(key) && record[key] == value;
            }
            count += matches ? 1 : 0;
        }
        return count;
    }
    LoaderPanel& menu() const { return *engine->FindObjectOfType<LoaderPanel>(true); }
    // The x axis stands for the whole scale, so a sequence that grew only y or z would go
    // unnoticed.
    static float Scale(const Transform& t) { return t.localScale.x; }
    static float Scale(const RectTransform& r) { return r.transform().localScale.x; }

    // Declared before the engine so that it is destroyed after it; the engine is built on this
    // storage.
    MemoryPrefsStorage storage;
    std::optional<Engine> engine;
};

TEST(LoaderPanelTest, GrowsFromNothingToTheFinishedMenuIn2Point2Seconds) {
    PanelScene scene;
    LoaderPanel& menu = scene.menu();
    ASSERT_TRUE(menu.gameObject().activeSelf()) << "a first launch opens the menu";
    EXPECT_EQ(PanelScene::Scale(*menu.GameName), 0.f);
    EXPECT_EQ(PanelScene::Scale(*menu.PlayButton), 0.f);
    EXPECT_EQ(PanelScene::Scale(*menu.SettingsButton), 0.f);
    EXPECT_EQ(menu.Background->color.w, 0.f);
    EXPECT_EQ(menu.Glow->color.w, 0.f);
    // The strip starts 1000 below its resting height of 150, at -850, and slides up.
    EXPECT_FLOAT_EQ(menu.BGBottom1->anchoredPosition.y, 150.f - 1000.f);

    scene.StepSeconds(1.0);
    EXPECT_GT(PanelScene::Scale(*menu.GameName), 1.f) << "the title is on its way to 50";
    EXPECT_EQ(PanelScene::Scale(*menu.PlayButton), 0.f) << "the play button comes last";

    // 60 frames have run; these 73 bring the total to 133, about 2.217 s, one frame past the end.
    scene.StepSeconds(1.2 + kFrame);
    EXPECT_FLOAT_EQ(PanelScene::Scale(*menu.GameName), 50.f);
    EXPECT_FLOAT_EQ(PanelScene::Scale(*menu.PlayButton), 1.f);
    EXPECT_FLOAT_EQ(PanelScene::Scale(*menu.SettingsButton), 1.f);
    EXPECT_FLOAT_EQ(menu.BGBottom1->anchoredPosition.y, 150.f);
    EXPECT_FLOAT_EQ(menu.BGBottom2->anchoredPosition.y, 55.f);
    EXPECT_FLOAT_EQ(menu.Background->color.w, 1.f);
    EXPECT_FLOAT_EQ(menu.Glow->color.w, 1.f);
}

// Both ways of closing must run the same chain to its end, even when the entry, 2.2 s long, is
// only 1 s in.
TEST(LoaderPanelTest, ClosesByItsChainWhenTheRunStartsOrWhenDisabledHalfWay) {
    for (const bool disable : {false, true}) {
        SCOPED_TRACE(disable ? "disabled half-way" : "the run starts");
        PanelScene scene;
        LoaderPanel& menu = scene.menu();
        scene.StepSeconds(1.0);
        if (disable) {
            menu.gameObject().SetActive(false);
        } else {
            // A press at the middle of the width and low on the screen, which starts the run; no
            // release is needed.
            scene.engine->input.BeginFrame(1080, 1920);
            scene.engine->input.PointerDown({540.f, 300.f});
            scene.engine->Frame(kFrame);
        }
        // 0.4 s of buttons, 0.4 s of strips, 1 s of title, 0.4 s of background.
        scene.StepSeconds(2.1);
        // The chain lasts 2.2 s in all. At 2.1 s a menu closed by the run is still active, as its
        // background is still fading, while one disabled by hand has been inactive since that
        // call.
        EXPECT_EQ(menu.gameObject().activeSelf(), !disable);
        scene.StepSeconds(0.2);
        EXPECT_FALSE(menu.gameObject().activeSelf());
        // The entry chain was not stopped and still moves the buttons and strips; the title
        // and the background are the closing chain's last steps.
        EXPECT_EQ(PanelScene::Scale(*menu.GameName), 0.f);
        EXPECT_EQ(menu.Background->color.w, 0.f);
        // Exactly one record: neither path may leave out the closing event or log it twice.
        EXPECT_EQ(scene.Count({{"type", "panel"}, {"name", "mainMenu"}, {"closed", true}}), 1u);
    }
}

TEST(LevelPanelTest, TheRibbonLeadsAndEverythingIsGrownAt1Point4Seconds) {
    for (const bool won : {true, false}) {
        SCOPED_TRACE(won ? "complete" : "failed");
        PanelScene scene;
        UIManager& ui = UIManager::Instance(*scene.engine);
        GameObject& panel = won ? *ui.levelCompletePanel : *ui.levelFailedPanel;
        panel.SetActive(true);
        const LevelPanelElements& e = won ? panel.GetComponent<LevelCompletedPanel>()->elements
                                          : panel.GetComponent<LevelFailedPanel>()->elements;
        // No frame has run since the panel was activated, so these zeros must be set by the
        // activation itself, or the panel would flash at full size.
        EXPECT_EQ(PanelScene::Scale(*e.Ribbon), 0.f);
        EXPECT_EQ(e.Background->color.w, 0.f);
        scene.StepSeconds(0.5);
        EXPECT_GT(PanelScene::Scale(*e.Ribbon), 0.f);
        for (const Transform* later : {e.Level.Get(), e.Feedback.Get(), e.Button.Get()}) {
            EXPECT_EQ(PanelScene::Scale(*later), 0.f) << later->gameObject().name;
        }
        // 30 frames and then 55 make 85, about 1.417 s, one frame past the 1.4 s at which the last
        // element is grown.
        scene.StepSeconds(0.9 + kFrame);
        for (const Transform* all :
             {e.Ribbon.Get(), e.Level.Get(), e.Feedback.Get(), e.Button.Get()}) {
            EXPECT_FLOAT_EQ(PanelScene::Scale(*all), 1.f) << all->gameObject().name;
        }
        EXPECT_FLOAT_EQ(e.Background->color.w, 1.f);
        EXPECT_EQ(e.FadeOut->color.w, 0.f);
        // Its button covers the screen in the 0.3 s before the reload.
        ASSERT_TRUE(PressNamedButton(*scene.engine, won ? "continue" : "retry"));
        // 15 frames, short of the 0.3 s, so the panel is still there to be read and its cover
        // nearly opaque.
        scene.StepSeconds(0.25);
        EXPECT_GT(e.FadeOut->color.w, 0.9f);
    }
}

TEST(LevelNumberTest, ShowsTheStoredLevelOrTheNextWithOrWithoutTheWord) {
    struct Case {
        const char* stored;
        bool showWithText;
        bool showNextLevel;
        const char* text;
    };
    // A stored count of 7 shows as 7, or as 8 when the next level is asked for. With no count
    // stored the label keeps the text it was authored with.
    const Case cases[] = {
        {R"({"levelCount": 7})", true, true, "Level 8"},
        {R"({"levelCount": 7})", false, false, "7"},
        {R"({"levelCount": 7})", true, false, "Level 7"},
        {R"({"levelCount": 7})", false, true, "8"},
        {R"({})", true, true, "authored"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        MemoryPrefsStorage storage;
        storage.stored = c.stored;
        Engine engine(1, storage);
        GameObject& label = engine.CreateGameObject("Label");
        label.AddComponent<TextMesh>().SetText("authored");
        LevelNumber& number = label.AddComponent<LevelNumber>();
        number.showWithText = c.showWithText;
        number.showNextLevel = c.showNextLevel;
        engine.Frame(kFrame);
        EXPECT_EQ(label.GetComponent<TextMesh>()->text(), c.text);
    }
}

// The second tap lands while the button is still shrunk by the first. If it took that smaller
// scale as its resting size, the button would settle below 1.
TEST(ButtonAnimationsTest, TwoQuickTapsGiveTwoImpactsAndEndAtFullSize) {
    MemoryPrefsStorage storage;
    Engine engine(1, storage);
    GameObject& button = engine.CreateGameObject("Button");
    ButtonAnimations& tap = button.AddComponent<ButtonAnimations>();
    engine.Frame(kFrame);
    tap.Tap();
    for (int i = 0; i < 6; ++i) {
        engine.Frame(kFrame);
    }
    EXPECT_LT(button.transform().localScale.x, 1.f);
    tap.Tap();  // 0.1 s after the first
    for (int i = 0; i < 60; ++i) {
        engine.Frame(kFrame);
    }
    EXPECT_EQ(engine.log.OfType("haptic").size(), 2u);
    EXPECT_FLOAT_EQ(button.transform().localScale.x, 1.f);
}

TEST(PopupControllerTest, HideWaitsAtFullSizeThenRemovesTheBoxAtOnce) {
    MemoryPrefsStorage storage;
    Engine engine(1, storage);
    GameObject& box = engine.CreateGameObject("Popup");
    PopupController& popup = box.AddComponent<PopupController>();
    EXPECT_FALSE(box.activeSelf()) << "hidden from its creation";
    box.SetActive(true);
    // 45 frames are 0.75 s, just past the pop-in.
    for (int i = 0; i < 45; ++i) {
        engine.Frame(kFrame);
    }
    ASSERT_FLOAT_EQ(box.transform().localScale.x, 1.f) << "popped in over 0.7 s";
    popup.Hide(2.f);
    // The 2 s wait is 120 frames. The box must hold full size through the first 119, and the two
    // frames after the loop leave one to spare for rounding.
    for (int i = 0; i < 119; ++i) {
        engine.Frame(kFrame);
        ASSERT_TRUE(box.activeSelf()) << "frame " << i;
        ASSERT_FLOAT_EQ(box.transform().localScale.x, 1.f);
    }
    engine.Frame(kFrame);
    engine.Frame(kFrame);
    EXPECT_FALSE(box.activeSelf());
    EXPECT_EQ(box.transform().localScale.x, 0.f);
}

TEST(GamePlayScreenTest, EveryLevelOpensFromBlackIn0Point3Seconds) {
    PanelScene scene(R"({"levelCount": 3})");
    for (int load = 0; load < 2; ++load) {
        SCOPED_TRACE(load == 0 ? "first load" : "reload");
        // Looked up again on each pass, because the reload at the end of the loop replaces the
        // scene's objects.
        const GamePlayScreen& screen = *scene.engine->FindObjectOfType<GamePlayScreen>();
        EXPECT_FLOAT_EQ(screen.FadeIn->color.w, 1.f);
        scene.StepSeconds(0.15);
        EXPECT_GT(screen.FadeIn->color.w, 0.1f);
        EXPECT_LT(screen.FadeIn->color.w, 0.9f);
        scene.StepSeconds(0.15 + kFrame);
        EXPECT_EQ(screen.FadeIn->color.w, 0.f);
        scene.engine->ReloadActiveScene();
        // A frame of no time starts the reloaded scene, so the next pass also finds the fade at
        // its 0 s.
        scene.engine->Frame(0.0);
    }
}

TEST(FeedbackManagerTest, PicksASpritePopsAndGoesAfter1Point05Seconds) {
    MemoryPrefsStorage storage;
    Engine engine(1, storage);
    GameObject& praise = engine.CreateGameObject("Praise");
    praise.AddComponent<SpriteRenderer>();
    FeedbackManager& feedback = praise.AddComponent<FeedbackManager>();
    static constexpr const char* kWords[] = {"Great!", "Nice!"};
    feedback.feedbackSprites = kWords;
    engine.Frame(kFrame);
    const std::string sprite = praise.GetComponent<SpriteRenderer>()->sprite;
    EXPECT_TRUE(sprite == "Great!" || sprite == "Nice!") << sprite;
    // Turns false once the object is destroyed, so the end can be checked without touching the
    // dead object through the plain reference.
    const Ref<GameObject> alive(&praise);
    // With the frame above this makes 62 frames, about 1.03 s; the three below bring it to 65,
    // about 1.08 s, so the two checks stand on either side of 1.05 s.
    for (int i = 0; i < 61; ++i) {
        engine.Frame(kFrame);
    }
    EXPECT_TRUE(alive) << "still there just before 1.05 s";
    EXPECT_GT(alive->transform().localScale.x, 0.f);
    for (int i = 0; i < 3; ++i) {
        engine.Frame(kFrame);
    }
    EXPECT_FALSE(alive);
}

TEST(CanvasRotationTest, TheLabelsForwardPointsAtTheCamera) {
    MemoryPrefsStorage storage;
    Engine engine(1, storage);
    GameObject& camera = engine.CreateGameObject("Main Camera");
    camera.tag = "MainCamera";
    camera.AddComponent<Camera>();
    camera.transform().localPosition = {2.f, 6.f, -8.f};
    GameObject& label = engine.CreateGameObject("Label");
    label.transform().localPosition = {0.f, 1.f, 10.f};
    label.AddComponent<CanvasRotation>();
    engine.Frame(kFrame);
    // From label to camera is (2, 5, -18) before normalizing, off-centre on all three axes, so a
    // turn about one axis alone would not pass. A dot product of 1 means the same direction, and a
    // label facing away would give -1; the tolerance allows about 0.8 degrees.
    const glm::vec3 toCamera =
        glm::normalize(camera.transform().position() - label.transform().position());
    EXPECT_NEAR(glm::dot(label.transform().forward(), toCamera), 1.f, 1e-4f);
}

}  // namespace
}  // namespace sw
