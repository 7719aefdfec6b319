/*
 * Checks the screen flow of the gameplay scene: which panel follows which outcome and after what
 * delay, what the continue and retry buttons do to level, attempt and scene, when the main menu
 * shows, and how the progress bar moves. Tests act from inside a frame through InFrame, then step
 * frame by frame and read both the live objects and the log's records. Most use the shared
 * gameplay run; those that need an altered scene build it through ChangedSceneRun, which applies
 * the change before the first frame.
 */
#include "ui/ui_manager.hpp"

#include <cmath>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "../flow/level_fixture.hpp"
#include "backend/headless/headless_runner.hpp"
#include "flow/settings.hpp"
#include "platform/engine.hpp"
#include "support/frames.hpp"

namespace sw {
namespace {

using fixture::CountRecords;
using fixture::FindRecord;
using fixture::GameplayRun;
using fixture::kFrame;
using fixture::kNotFound;
using nlohmann::json;

// Game clock stamps are sums of float frame times: compare them with this much slack.
constexpr double kClockSlack = 1e-4;

// Rounds to the nearest whole frame; truncating could lose a frame when the division lands just
// below a whole number.
void StepFor(GameplayRun& run, double seconds) {
    const long frames = std::lround(seconds / kFrame);
    for (long i = 0; i < frames; ++i) {
        run.Step();
    }
}

double StampOf(const json& record) {
    return record["t"].get<double>();
}

// Presses the button as soon as it can be pressed; false if it never could within the time.
bool PressWhenShown(GameplayRun& run, const char* button, double withinSeconds) {
    // Tries once per frame from inside the frame and stops at the first success, so the button is
    // pressed at most once.
    bool pressed = false;
    for (long i = 0; i < std::lround(withinSeconds / kFrame) && !pressed; ++i) {
        run.InFrame([&] { pressed = PressNamedButton(run.engine, button); });
    }
    return pressed;
}

// Steps until the scene after a continue or retry has started its level.
void StepUntilNextLevelStarts(GameplayRun& run) {
    // Waits for one more level_start record than there was on entry, for at most 120 frames. The
    // assertion ends only this helper: a caller carries on after a failure here.
    const json started = {{"type", "analytics"}, {"event", "level_start"}};
    const size_t before = CountRecords(run.Records(), started);
    for (int i = 0; i < 120 && CountRecords(run.Records(), started) == before; ++i) {
        run.Step();
    }
    ASSERT_EQ(CountRecords(run.Records(), started), before + 1);
}

// Counts closing records as well as showing ones, so a panel that was shown and then closed gives
// 2.
size_t PanelRecords(const GameplayRun& run, const char* name) {
    return CountRecords(run.Records(), {{"type", "panel"}, {"name", name}});
}

// The gameplay scene with changes made after it is built and before anything in it wakes.
class ChangedSceneRun {
public:
    explicit ChangedSceneRun(void (*build)(Engine&)) : engine(1, storage) {
        // Only the gameplay entry's builder is swapped and the rest of the list stays. As the
        // builder belongs to the list, a reload of the scene applies the same change again.
        std::vector<SceneEntry> scenes = content::BuildList();
        scenes[content::kGameplayScene].build = build;
        engine.SetBuildList(std::move(scenes));
        engine.LoadScene(content::kGameplayScene);
        Step();
    }

    void Step() { support::Step(engine); }

    void InFrame(std::function<void()> call) {
        // The call runs as part of the next update, as game code would, and the step that follows
        // is what makes it happen.
        engine.CreateGameObject("InFrame").AddComponent<fixture::CallInUpdate>().call =
            std::move(call);
        Step();
    }

    size_t PanelRecords(const char* name) const {
        return CountRecords(fixture::ParseRecords(engine.log.Lines()),
                            {{"type", "panel"}, {"name", name}});
    }

    // Has to stay above the engine: members are built in the order of declaration, and the
    // engine's constructor is given the storage.
    MemoryPrefsStorage storage;
    Engine engine;
};

void BuildGameplay(Engine& engine) {
    // Takes the builder from a fresh list, not from the engine's, where the entry has been
    // replaced by a function that calls this one.
    content::BuildList()[content::kGameplayScene].build(engine);
}

void BuildGameplayWithoutLoader(Engine& engine) {
    BuildGameplay(engine);
    engine.FindObjectOfType<Settings>()->_settings.shouldUseLoader = false;
}

// A second canvas with a screen flow of its own, pointing at a panel outside it, so the panel
// would outlive the duplicate if the duplicate ever showed it.
void BuildGameplayWithSecondScreens(Engine& engine) {
    BuildGameplay(engine);
    GameObject& panel = engine.CreateGameObject("SecondCompletePanel");
    // Inactive from the start, so if it is active at the end, something must have shown it.
    panel.SetActive(false);
    UIManager& second = engine.CreateGameObject("SecondCanvas").AddComponent<UIManager>();
    second.levelCompletePanel = &panel;
    second.levelFailedPanel = &panel;
    second.mainMenuPanel = &panel;
}

enum class Trigger { Win, Lose, Draw, SettingsButton };

// One way to end or interrupt a level and what must follow. The delay is in seconds of game time
// from the trigger to the panel.
struct PanelCase {
    const char* name;
    Trigger trigger;
    const char* panel;  // the `panel` record's name; nullptr: no panel at all
    double delay;
    bool confetti;
};

// Lets the test framework print a failing case by its name instead of its raw bytes.
void PrintTo(const PanelCase& c, std::ostream* out) {
    *out << c.name;
}

void Pull(GameplayRun& run, Trigger trigger) {
    switch (trigger) {
        case Trigger::Win:
            run.level().WinGame();
            break;
        case Trigger::Lose:
            run.level().LoseGame();
            break;
        case Trigger::Draw:
            // A draw takes both calls here: the level is put into its drawn state and the event is
            // raised for those listening.
            run.level().DrawGame();
            run.level().GameDrawEvent().Raise();
            break;
        case Trigger::SettingsButton:
            EXPECT_TRUE(PressNamedButton(run.engine, "settings"));
            break;
    }
}

class PanelDelayTest : public ::testing::TestWithParam<PanelCase> {};

TEST_P(PanelDelayTest, ShowsItsPanelOnceAfterItsDelayAndNoOtherPanel) {
    const PanelCase& c = GetParam();
    GameplayRun run;
    run.Tap();
    double pulledAt = 0.0;
    // The clock is read in the same frame as the trigger, so the delay is measured from the moment
    // the outcome was set.
    run.InFrame([&] {
        pulledAt = run.engine.time.time;
        Pull(run, c.trigger);
    });
    const UIManager& ui = UIManager::Instance(run.engine);
    const std::pair<const char*, GameObject*> panels[] = {
        {"levelComplete", ui.levelCompletePanel.Get()},
        {"levelFailed", ui.levelFailedPanel.Get()},
        {"settings", ui.settingsPanel.Get()},
    };
    const GameObject& confetti = *run.level().confettiShower;
    std::optional<double> shownAt;
    // Frame by frame, so that a panel or the confetti showing early is caught.
    while (run.engine.time.time - pulledAt < 5.0) {
        // Watching goes on for 5 s, past the longest delay of 4.0 s, so a late second panel would
        // be caught as well.
        run.Step();
        for (const auto& [name, panel] : panels) {
            SCOPED_TRACE(name);
            const bool wanted = c.panel != nullptr && std::string(c.panel) == name;
            if (!wanted) {
                ASSERT_FALSE(panel->activeInHierarchy());
            } else if (panel->activeInHierarchy() && !shownAt) {
                // Keeps only the first sighting; the panel stays up in later frames and must not
                // move the time.
                shownAt = run.engine.time.time;
            }
        }
        // Confetti is tied to the panel: absent before it, present from the frame it is first
        // seen, and absent throughout for the cases without confetti.
        ASSERT_EQ(confetti.activeInHierarchy(), c.confetti && shownAt.has_value());
    }
    if (c.panel == nullptr) {
        EXPECT_FALSE(shownAt.has_value());
        // The main menu only, which the tap to start closed.
        EXPECT_EQ(CountRecords(run.Records(), {{"type", "panel"}}), 2u);
        EXPECT_EQ(CountRecords(run.Records(),
                               {{"type", "panel"}, {"name", "mainMenu"}, {"closed", true}}),
                  1u);
        return;
    }
    ASSERT_TRUE(shownAt.has_value());
    EXPECT_EQ(PanelRecords(run, c.panel), 1u);
    // A delay ends on a frame boundary, so up to one frame late is right and early is not. For the
    // win that means from 1.7 s to 1.7 s plus one frame, with the clock slack on both sides.
    EXPECT_GE(*shownAt - pulledAt, c.delay - kClockSlack);
    EXPECT_LE(*shownAt - pulledAt, c.delay + kFrame + kClockSlack);
    const size_t record = FindRecord(run.Records(), {{"type", "panel"}, {"name", c.panel}});
    ASSERT_NE(record, kNotFound);
    EXPECT_NEAR(StampOf(run.Records()[record]), *shownAt, kClockSlack);
}

// The draw's delay of 0.0 is never compared, because a case without a panel returns before the
// timing checks.
constexpr PanelCase kPanelCases[] = {
    {"Win", Trigger::Win, "levelComplete", 1.7, true},
    {"Loss", Trigger::Lose, "levelFailed", 4.0, false},
    {"SettingsButton", Trigger::SettingsButton, "settings", 0.1, false},
    {"Draw", Trigger::Draw, nullptr, 0.0, false},
};

// The names become part of the test names, so they must be unique and made of plain letters and
// digits.
INSTANTIATE_TEST_SUITE_P(Outcomes, PanelDelayTest, ::testing::ValuesIn(kPanelCases),
                         [](const auto& info) { return std::string(info.param.name); });

enum class Tap { Continue, Retry };

struct GuardCase {
    const char* name;
    Tap first;
    Tap second;
    int framesBetween;  // 0: both in one frame
};

void PrintTo(const GuardCase& c, std::ostream* out) {
    *out << c.name;
}

// The names of the button objects in the scene, used both to look them up and to press them.
const char* ButtonOf(Tap tap) {
    return tap == Tap::Continue ? "continue" : "retry";
}

class TapGuardTest : public ::testing::TestWithParam<GuardCase> {
protected:
    // The same button again is pressed for real; the other one is on a hidden panel, so its
    // handler is called as its button would call it.
    static void SecondTap(GameplayRun& run) {
        const GuardCase& c = GetParam();
        if (c.second == c.first) {
            EXPECT_TRUE(PressNamedButton(run.engine, ButtonOf(c.second)));
        } else if (c.second == Tap::Continue) {
            UIManager::Instance(run.engine).OnTapToContinue();
        } else {
            UIManager::Instance(run.engine).OnTapToRetry();
        }
    }
};

// A tap leads to a reload 0.3 s later, and a second tap in between must change nothing. The checks
// at the end would each show a second tap that got through: an extra scene, a second analytics
// event, or a level or attempt moved on too far.
TEST_P(TapGuardTest, OnlyTheFirstTapBeforeTheReloadActs) {
    const GuardCase& c = GetParam();
    const bool won = c.first == Tap::Continue;
    GameplayRun run;
    run.Tap();
    run.InFrame([&] { won ? run.level().WinGame() : run.level().LoseGame(); });
    // The button is not found while its panel is hidden, so finding it means the panel is up. The
    // limit keeps a panel that never shows from hanging the test.
    for (int i = 0; i < 300 && run.engine.Find(ButtonOf(c.first)) == nullptr; ++i) {
        run.Step();
    }
    const json scene = {{"type", "scene"}};
    const size_t scenesBefore = CountRecords(run.Records(), scene);
    const size_t recordsBefore = run.Records().size();
    double tappedAt = 0.0;
    run.InFrame([&] {
        tappedAt = run.engine.time.time;
        // An assertion inside a lambda leaves only the lambda: if the first press fails, the
        // same-frame second tap is skipped but the test body goes on.
        ASSERT_TRUE(PressNamedButton(run.engine, ButtonOf(c.first)));
        if (c.framesBetween == 0) {
            SecondTap(run);
        }
    });
    if (c.framesBetween > 0) {
        // Starts at 1 because the InFrame call below steps a frame itself: for 15 frames between,
        // 14 are stepped here and the tap falls in the 15th.
        for (int i = 1; i < c.framesBetween; ++i) {
            run.Step();
        }
        run.InFrame([&] { SecondTap(run); });
    }
    // Well beyond the 0.3 s, so that a second reload asked for by the second tap would have
    // happened by now.
    StepFor(run, 1.0);

    const std::vector<json> records = run.Records();
    EXPECT_EQ(CountRecords(records, scene), scenesBefore + 1);
    // Searches from the records noted before the tap; otherwise it would find the scene record of
    // the first load.
    const size_t reload = FindRecord(records, scene, recordsBefore);
    ASSERT_NE(reload, kNotFound);
    EXPECT_GE(StampOf(records[reload]) - tappedAt, 0.3 - kClockSlack);
    EXPECT_LE(StampOf(records[reload]) - tappedAt, 0.3 + kFrame + kClockSlack);
    EXPECT_EQ(CountRecords(records, {{"type", "analytics"}, {"event", "level_complete"}}),
              won ? 1u : 0u);
    EXPECT_EQ(CountRecords(records, {{"type", "analytics"}, {"event", "level_restart"}}),
              won ? 0u : 1u);
    // A win stores level 2 and starts it at attempt 1; a loss stays on level 1 and goes to attempt
    // 2.
    EXPECT_EQ(run.engine.prefs.GetInt(kLevelCountKey, 0), won ? 2 : 1);
    EXPECT_EQ(Settings::Instance(run.engine).attemptNum, won ? 1 : 2);
    EXPECT_EQ(run.level().currentLevel, won ? 2 : 1);
}

// The frame gaps must stay shorter than the 0.3 s before the reload, or the second tap would land
// in the next scene.
constexpr GuardCase kGuardCases[] = {
    {"ContinueTwiceInOneFrame", Tap::Continue, Tap::Continue, 0},
    {"ContinueTwice", Tap::Continue, Tap::Continue, 15},
    {"ContinueThenRetry", Tap::Continue, Tap::Retry, 12},
    {"RetryTwice", Tap::Retry, Tap::Retry, 15},
    {"RetryThenContinue", Tap::Retry, Tap::Continue, 12},
};

INSTANTIATE_TEST_SUITE_P(Taps, TapGuardTest, ::testing::ValuesIn(kGuardCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Plays the level to its end and takes the result panel's button.
void FinishLevel(GameplayRun& run, bool win) {
    run.Tap();
    run.InFrame([&] { win ? run.level().WinGame() : run.level().LoseGame(); });
    // 5 s covers the slower of the two panels, the one for a loss, which comes after 4.0 s.
    ASSERT_TRUE(PressWhenShown(run, win ? "continue" : "retry", 5.0));
    StepUntilNextLevelStarts(run);
}

// Two losses and a win on level 1. A retry must bring back the same layout with the attempt raised
// by one; the win must bring another layout and set the attempt back to 1.
TEST(UIManagerTest, RetriesCountAttemptsUntilTheWinAndTheNextLevelStartsAfresh) {
    GameplayRun run;
    std::vector<json> layouts = {run.Layout()};
    for (const bool win : {false, false, true}) {
        FinishLevel(run, win);
        layouts.push_back(run.Layout());
    }
    std::vector<json> reports;
    for (const json& record : run.engine.log.OfType("analytics")) {
        if (record.contains("level")) {
            // Each report is reduced to an array of event, level and attempt. A level_restart
            // already carries the coming attempt: after level_fail at attempt 1 it reads 2, as
            // does the level_start that follows.
            reports.push_back({record["event"], record["level"], record["attempt"]});
        }
    }
    const std::vector<json> expected = {
        {"level_start", 1, 1}, {"level_fail", 1, 1},     {"level_restart", 1, 2},
        {"level_start", 1, 2}, {"level_fail", 1, 2},     {"level_restart", 1, 3},
        {"level_start", 1, 3}, {"level_complete", 1, 3}, {"level_start", 2, 1},
    };
    EXPECT_EQ(reports, expected);
    EXPECT_EQ(layouts[1], layouts[0]);
    EXPECT_EQ(layouts[2], layouts[0]);
    EXPECT_NE(layouts[3], layouts[0]);
    EXPECT_EQ(Settings::Instance(run.engine).attemptNum, 1);
}

TEST(UIManagerTest, MainMenuShowsInTheFirstLevelOfEachRunOnly) {
    std::optional<std::string> stored;
    {
        GameplayRun run;
        EXPECT_EQ(PanelRecords(run, "mainMenu"), 1u);
        EXPECT_TRUE(UIManager::Instance(run.engine).mainMenuPanel->activeInHierarchy());
        // Reloaded before any tap, so the menu was never closed and its record count stays at 1.
        run.Reload();
        EXPECT_EQ(PanelRecords(run, "mainMenu"), 1u);
        EXPECT_FALSE(UIManager::Instance(run.engine).mainMenuPanel->activeInHierarchy());
        FinishLevel(run, true);
        EXPECT_EQ(PanelRecords(run, "mainMenu"), 1u);
        EXPECT_FALSE(UIManager::Instance(run.engine).mainMenuPanel->activeInHierarchy());
        // Copied out because the run and its storage end with this block.
        stored = run.storage.stored;
    }
    // The app started again: the memory of having shown it is not kept with the progress.
    GameplayRun restarted(1, std::nullopt, stored);
    // Level 2 proves that the progress was loaded, so the menu is back because the app restarted
    // and not because the store was empty.
    EXPECT_EQ(restarted.level().currentLevel, 2);
    EXPECT_EQ(PanelRecords(restarted, "mainMenu"), 1u);
    EXPECT_TRUE(UIManager::Instance(restarted.engine).mainMenuPanel->activeInHierarchy());
}

TEST(UIManagerTest, MainMenuNeverShowsWithoutTheLoader) {
    ChangedSceneRun run(&BuildGameplayWithoutLoader);
    EXPECT_FALSE(UIManager::Instance(run.engine).mainMenuPanel->activeInHierarchy());
    run.InFrame([&] { run.engine.ReloadActiveScene(); });
    run.Step();
    EXPECT_FALSE(UIManager::Instance(run.engine).mainMenuPanel->activeInHierarchy());
    EXPECT_EQ(run.PanelRecords("mainMenu"), 0u);
    // The flag marks a menu that was really shown; passing over it must leave the flag unset,
    // after the reload too.
    EXPECT_FALSE(Settings::Instance(run.engine).didShowMainMenu);
}

TEST(UIManagerTest, ADuplicateDestroysItselfAndShowsNothing) {
    ChangedSceneRun run(&BuildGameplayWithSecondScreens);
    EXPECT_EQ(run.engine.Find("SecondCanvas"), nullptr);
    EXPECT_EQ(UIManager::Instance(run.engine).gameObject().name, "Canvas");
    // The win is what would make a surviving duplicate show its panel, so the frames after it are
    // the real test.
    run.InFrame([&run] { LevelManager::Instance(run.engine).WinGame(); });
    for (int i = 0; i < 120; ++i) {
        run.Step();
    }
    EXPECT_EQ(run.PanelRecords("mainMenu"), 1u);
    EXPECT_EQ(run.PanelRecords("levelComplete"), 1u);
    const GameObject* second = nullptr;
    // Goes through all objects, inactive ones included, since the panel is expected to be hidden.
    for (size_t i = 0; i < run.engine.ObjectCount(); ++i) {
        if (run.engine.ObjectAt(i).name == "SecondCompletePanel") {
            second = &run.engine.ObjectAt(i);
        }
    }
    ASSERT_NE(second, nullptr);
    EXPECT_FALSE(second->activeSelf());
}

// The bar follows the runner from where it stood to the level end, whatever was written into
// it, and never leaves 0..1.
TEST(UIManagerTest, ProgressSliderFollowsTheRunnerToTheLevelEnd) {
    GameplayRun run;
    Slider& slider = *UIManager::Instance(run.engine).progressSlider;
    run.Step();
    EXPECT_FLOAT_EQ(slider.value, 0.f);
    run.Tap();
    // A value far from the start of the track, so that a bar which kept it or only nudged it would
    // fail the check after one step.
    slider.value = 0.9f;
    run.Step();
    EXPECT_LT(slider.value, 0.1f) << "the bar shows the runner, not what was written into it";
    float last = 0.f;
    bool grew = false;
    for (int i = 0; i < 240; ++i) {
        run.Step();
        // The bar may stand still but not go back, apart from float rounding. That alone would
        // pass for a frozen bar, hence the separate checks that it grew and got past halfway.
        EXPECT_GE(slider.value, last - 1e-6f);
        EXPECT_LE(slider.value, 1.f);
        grew = grew || slider.value > last;
        last = slider.value;
    }
    EXPECT_TRUE(grew);
    EXPECT_GT(last, 0.5f);
}

TEST(UIManagerTest, WideScreenPhonesAreKnownByTheirExactModel) {
    struct ModelCase {
        const char* model;
        bool wide;
    };
    constexpr ModelCase kModels[] = {
        {"iPhone10,6", true},  {"iPhone10,8", true},  {"iPhone11,2", true},  {"iPhone11,4", true},
        {"iPhone11,6", true},  {"iPhone11,8", true},  {"iPhone12,1", true},  {"iPhone12,3", true},
        {"iPhone12,5", true},  {"iPhone12,8", true},  {"iPhone10,5", false}, {"iPhone10,7", false},
        {"iPhone12,2", false}, {"iphone10,6", false}, {"IPHONE12,8", false}, {"iPhone10,6 ", false},
        {"iPhone10", false},   {"", false},           {"desktop", false},
    };
    GameplayRun run;
    for (const ModelCase& c : kModels) {
        SCOPED_TRACE(c.model);
        // Changed on a running engine, so the model has to be read at each call; an answer kept
        // from the first case would fail later ones. The near misses differ by case, a trailing
        // space or a neighbouring number.
        run.engine.deviceModel = c.model;
        EXPECT_EQ(UIManager::Instance(run.engine).IsXGenDevice(), c.wide);
    }
}

}  // namespace
}  // namespace sw
