// The HUD as a player sees it in the window: the prompt at the intro of a level reached by
// winning the one before, and the contrast of the requirement cells' numbers.

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/autoplayer.hpp"
#include "backend/desktop/desktop_runner.hpp"
#include "backend/desktop/window.hpp"
#include "backend/gl/symbol_quads.hpp"
#include "backend/gl/ui_layout.hpp"
#include "bomb/requiremet_cell.hpp"
#include "content/scenes.hpp"
#include "flow/level_manager.hpp"
#include "platform/singleton.hpp"
#include "platform/text_mesh.hpp"
#include "test_environment.hpp"
#include "ui/level_state_hint.hpp"
#include "window_runs.hpp"

namespace sw {
namespace {

using testing::LoadPicture;
using testing::Picture;
using testing::ScenesWithoutMenu;

namespace fs = std::filesystem;

// Past the level's fade in from black.
constexpr double kIntroShown = 0.45;

// 0..1 per channel, at a whole pixel.
glm::vec3 Shade(const Picture& picture, int x, int y) {
    return picture.At(glm::vec2(x, y)) / 255.f;
}

template <typename Test>
int CountIn(const Picture& picture, const UiRect& r, Test&& test) {
    int count = 0;
    for (int x = static_cast<int>(r.min.x); x <= static_cast<int>(r.max.x); ++x) {
        for (int y = static_cast<int>(r.min.y); y <= static_cast<int>(r.max.y); ++y) {
            count += test(Shade(picture, x, y)) ? 1 : 0;
        }
    }
    return count;
}

// The prompt's light letters, and the dark rim round them that the track never shows.
bool Light(const glm::vec3& p) {
    return std::min({p.x, p.y, p.z}) > 0.75f;
}

bool Dark(const glm::vec3& p) {
    return std::max({p.x, p.y, p.z}) < 0.3f;
}

// What the screen held in the frame of a shot.
struct Seen {
    int level = 0;
    LevelManager::LevelState state = LevelManager::LevelState::Intro;
    UiRect hint;  // "Tap to start"
    float hintAlpha = 0.f;
    struct Cell {
        UiRect rect;
        glm::vec3 color;
        int amount;
    };
    std::vector<Cell> cells;
};

Seen Look(const Engine& engine) {
    Seen seen;
    if (const LevelManager* level = FindInstance<LevelManager>(engine)) {
        seen.level = level->currentLevel;
        seen.state = level->state;
    }
    const glm::vec2 screen{engine.input.screenWidth(), engine.input.screenHeight()};
    std::vector<Canvas*> canvases;
    engine.FindObjectsOfType(canvases);
    for (const Canvas* canvas : canvases) {
        ForEachUiElement(
            canvas->gameObject(), screen, [&](const GameObject& object, const UiRect& rect, float) {
                const TextMesh* text = object.GetComponent<TextMesh>();
                if (object.GetComponent<LevelStateHint>() != nullptr && text != nullptr &&
                    text->text() == "Tap to start") {
                    seen.hint = rect;
                    seen.hintAlpha = text->color.w;
                }
                const RequiremetCell* cell = object.GetComponent<RequiremetCell>();
                if (cell != nullptr && cell->backgroundImage && cell->type != WireType::black) {
                    seen.cells.push_back({rect, glm::vec3(cell->backgroundImage->color),
                                          cell->requirementInfo.requiredAmount});
                }
            });
    }
    return seen;
}

// In a headless run of the same seed: when the second level has faded in, and when its run
// is under way.
class SecondLevelFinder final : public RunObserver {
public:
    bool AfterFrame(Engine& engine) override {
        const LevelManager* level = FindInstance<LevelManager>(engine);
        if (level == nullptr) {
            return false;
        }
        if (level->currentLevel == 2 && loaded < 0.0) {
            loaded = engine.time.time;
        }
        if (level->currentLevel == 2 && level->state == LevelManager::LevelState::Playing &&
            playing < 0.0) {
            playing = engine.time.time;
        }
        return playing >= 0.0 && engine.time.time > playing + 1.0;
    }

    double loaded = -1.0;
    double playing = -1.0;
};

class HudWindowTest : public testing::WindowRunTest {
protected:
    HudWindowTest() : WindowRunTest("snipwire-hud-") {}

    // Every number on a cell stands out from the cell by at least 4.5:1: the pixels of the
    // number's middle that differ most from the cell.
    static void ExpectReadableCells(const Picture& picture, const Seen& seen) {
        for (const Seen::Cell& cell : seen.cells) {
            if (cell.amount <= 0) {
                continue;
            }
            const glm::vec3 background = Shade(picture, static_cast<int>(cell.rect.min.x + 6.f),
                                               static_cast<int>(cell.rect.min.y + 6.f));
            EXPECT_LT(glm::length(background - cell.color), 0.08f) << "the cell's own colour";
            const glm::vec2 inset = cell.rect.size() * 0.25f;
            const UiRect middle{cell.rect.min + inset, cell.rect.max - inset};
            const int area = static_cast<int>(middle.size().x * middle.size().y);
            const int readable = CountIn(picture, middle, [&](const glm::vec3& p) {
                return ContrastRatio(p, background) >= 4.5f;
            });
            EXPECT_GT(readable, area / 20)
                << "a number of contrast 4.5:1 on the cell of colour " << cell.color.x << ","
                << cell.color.y << "," << cell.color.z;
        }
    }
};

// The second level's intro, reached by winning the first in the same window, asks for the
// tap; once the run is under way the prompt has gone.
TEST_F(HudWindowTest, TheSecondLevelsIntroShowsItsHintAndTheCellsRead) {
    SecondLevelFinder finder;
    {
        Autoplayer player(false);
        RunHeadless(RunOptions(90.0, "find.json"), ScenesWithoutMenu(), content::kGameplayScene,
                    &player, &finder);
    }
    ASSERT_GT(finder.loaded, 0.0) << "the player won the first level";
    ASSERT_GT(finder.playing, finder.loaded);
    const double introAt = finder.loaded + kIntroShown;
    ASSERT_LT(introAt, finder.playing) << "the second level waits for its tap";
    const double runAt = finder.playing + 0.5;

    Options options = RunOptions(runAt + 0.1, "shots.json");
    options.screenshots = {{kIntroShown, Shot("first.png")},
                           {introAt, Shot("second.png")},
                           {runAt, Shot("running.png")}};
    testing::ShotWatcher<Seen> watcher({kIntroShown, introAt, runAt}, Look);
    Autoplayer player(false);
    const std::optional<RunSummary> summary =
        RunWindowed(options, ScenesWithoutMenu(), content::kGameplayScene, &player, &watcher);
    ASSERT_TRUE(summary.has_value());
    ASSERT_EQ(summary->exitCode, 0);
    ASSERT_EQ(watcher.seen.size(), 3u);
    const Picture first = LoadPicture(Shot("first.png"));
    const Picture second = LoadPicture(Shot("second.png"));
    const Picture running = LoadPicture(Shot("running.png"));
    ASSERT_GT(second.width, 0);
    ASSERT_GT(running.width, 0);

    const Seen& intro = watcher.seen[1];
    EXPECT_EQ(intro.level, 2);
    EXPECT_EQ(intro.state, LevelManager::LevelState::Intro);
    EXPECT_GE(intro.hintAlpha, 0.85f);
    ASSERT_GT(intro.hint.size().x, 0.f);
    const UiRect hint = intro.hint;
    const int area = static_cast<int>(hint.size().x * hint.size().y);
    const int rim = CountIn(second, hint, Dark);
    EXPECT_GT(CountIn(second, hint, Light), area / 25) << "the letters of \"Tap to start\"";
    EXPECT_GT(rim, area / 40) << "the rim round the letters";
    EXPECT_LT(CountIn(running, hint, Dark), rim / 10) << "the prompt has gone";

    SCOPED_TRACE("the first level's intro");
    ExpectReadableCells(first, watcher.seen[0]);
    SCOPED_TRACE("the second level's intro");
    ExpectReadableCells(second, watcher.seen[1]);
}

// Over a few levels every colour comes up; each one's number reads on its cell.
TEST_F(HudWindowTest, EveryColoursNumberReadsOnItsCell) {
    std::vector<glm::vec3> colours;
    for (int level = 3; level <= 20 && colours.size() < 4; ++level) {
        SCOPED_TRACE("level " + std::to_string(level));
        const std::string prefs = "level" + std::to_string(level) + ".json";
        std::ofstream((folder / prefs).string()) << "{\n  \"levelCount\": " << level << "\n}\n";
        Options options = RunOptions(kIntroShown + 0.1, prefs.c_str());
        // A run's stream of draws starts from its seed: another seed, other colours.
        options.seed = static_cast<uint64_t>(level);
        const std::string shot = Shot(("cells" + std::to_string(level) + ".png").c_str());
        options.screenshots = {{kIntroShown, shot}};
        testing::ShotWatcher<Seen> watcher({kIntroShown}, Look);
        ASSERT_TRUE(
            RunWindowed(options, ScenesWithoutMenu(), content::kGameplayScene, nullptr, &watcher));
        ASSERT_EQ(watcher.seen.size(), 1u);
        ExpectReadableCells(LoadPicture(shot), watcher.seen[0]);
        for (const Seen::Cell& cell : watcher.seen[0].cells) {
            if (std::none_of(colours.begin(), colours.end(), [&](const glm::vec3& c) {
                    return glm::length(c - cell.color) < 1e-3f;
                })) {
                colours.push_back(cell.color);
            }
        }
    }
    EXPECT_EQ(colours.size(), 4u) << "yellow, green, blue and purple all came up";
}

}  // namespace
}  // namespace sw
