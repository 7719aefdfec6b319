#include "backend/desktop/desktop_runner.hpp"

#include <sys/stat.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/autoplayer.hpp"
#include "backend/desktop/window.hpp"
#include "backend/gl/renderer.hpp"
#include "backend/gl/ui_layout.hpp"
#include "bomb/bomb.hpp"
#include "bomb/requiremet_cell.hpp"
#include "content/scenes.hpp"
#include "flow/level_manager.hpp"
#include "platform/camera.hpp"
#include "platform/engine.hpp"
#include "platform/mesh_renderer.hpp"
#include "platform/singleton.hpp"
#include "platform/text_mesh.hpp"
#include "test_environment.hpp"
#include "track/gate.hpp"
#include "window_runs.hpp"

namespace sw {
namespace {

using testing::LoadPicture;
using testing::Picture;
using testing::ScenesWithoutMenu;

// Early enough that the progress bar is still almost empty; the moment found for the second shot
// has to come later than this.
constexpr double kIntroTime = 0.3;

namespace fs = std::filesystem;

// A place on the screen (pixels from the bottom-left) and the colour expected there.
struct Mark {
    std::vector<glm::vec2> points;
    glm::vec3 color;
};

// What the scene held in the frame a screenshot was taken of.
struct Seen {
    double time = 0.0;
    glm::ivec2 size{0};
    Mark track;
    std::vector<Mark> gates;
    std::vector<Mark> cells;
    bool timerShown = false;
    glm::vec2 timer{0.f};
    // The countdown's plate as the screen shows it, and the progress bar.
    UiRect plate;
    // Both rectangles keep their defaults when nothing is found, so the plate's width is checked
    // before it is used.
    UiRect progress;
};

UiRect ScreenBounds(const Camera& camera, const Transform& t) {
    // Starts inside out, so that the first corner sets both min and max. The result is the upright
    // box around the four projected corners, even when the object is turned.
    UiRect rect{glm::vec2(1e9f), glm::vec2(-1e9f)};
    const glm::vec3 half = 0.5f * t.lossyScale();
    for (float x : {-1.f, 1.f}) {
        for (float y : {-1.f, 1.f}) {
            const glm::vec3 corner =
                t.position() + t.right() * (x * half.x) + t.up() * (y * half.y);
            const glm::vec2 at{camera.WorldToScreenPoint(corner)};
            rect.min = glm::min(rect.min, at);
            rect.max = glm::max(rect.max, at);
        }
    }
    return rect;
}

bool OnScreen(const glm::vec3& projected, glm::ivec2 size) {
    // The point has to lie more than 1 in front of the camera and at least 3 pixels inside each
    // edge: in a picture 400 wide, x may run from 3 up to just under 397.
    return projected.z > 1.f && projected.x >= 3.f && projected.y >= 3.f &&
           projected.x < static_cast<float>(size.x) - 3.f &&
           projected.y < static_cast<float>(size.y) - 3.f;
}

void AddIfShown(Mark& mark, const Camera& camera, const glm::vec3& world, glm::ivec2 size) {
    const glm::vec3 projected = camera.WorldToScreenPoint(world);
    // Points out of view are dropped silently, so a mark can end up with fewer points than were
    // tried, or with none.
    if (OnScreen(projected, size)) {
        mark.points.emplace_back(projected.x, projected.y);
    }
}

Seen Look(const Engine& engine) {
    Seen seen;
    seen.time = engine.time.time;
    seen.size = {engine.input.screenWidth(), engine.input.screenHeight()};
    const Camera* camera = Camera::main(engine);
    const GameObject* player = engine.Find("Player");
    if (camera == nullptr || player == nullptr) {
        // Without a camera or a player only the time and size are filled in; the marks stay empty.
        return seen;
    }
    const glm::vec3 at = player->transform().position();
    seen.track.color = kTrackColor;
    // Five spots on the ground, from 2.5 behind the runner to 0.5 ahead. The runner's own height
    // is left out, so the spots stay on the track at height 0.
    for (const glm::vec3 offset :
         {glm::vec3(0.f, 0.f, -2.5f), glm::vec3(-1.f, 0.f, -1.5f), glm::vec3(1.f, 0.f, -1.5f),
          glm::vec3(-2.2f, 0.f, 0.5f), glm::vec3(2.2f, 0.f, 0.5f)}) {
        AddIfShown(seen.track, *camera, glm::vec3(at.x, 0.f, at.z) + offset, seen.size);
    }

    std::vector<Gate*> gates;
    engine.FindObjectsOfType(gates);
    for (const Gate* gate : gates) {
        const MeshRenderer* arch = gate->handles.empty() ? nullptr : gate->handles[0].Get();
        // The gate's colour is read from the arch's second material, so an arch with fewer than
        // two is passed over, as are black gates.
        if (gate->type == WireType::black || arch == nullptr || arch->materials.size() < 2) {
            continue;
        }
        // The fronts of the sleeves on the posts and of the panel under the top bar, in the
        // arch's 1.8 x 2.5 x 0.3 frame.
        Mark mark{{}, glm::vec3(arch->materials[1].color)};
        const glm::vec3 base = gate->transform().position();
        // Multiplying x by -1 or 1 mirrors the three places to the other post, which makes six
        // points for a gate.
        for (float side : {-1.f, 1.f}) {
            for (const glm::vec3 local :
                 {glm::vec3(0.79f, 0.8f, -0.18f), glm::vec3(0.79f, 1.4f, -0.18f),
                  glm::vec3(0.5f, 2.0f, -0.1f)}) {
                AddIfShown(mark, *camera, base + local * glm::vec3(side, 1.f, 1.f), seen.size);
            }
        }
        // Gates at the runner and behind it fade out of the way.
        if (mark.points.size() >= 3 && base.z - camera->transform().position().z < 40.f &&
            base.z - at.z > 3.f) {
            seen.gates.push_back(mark);
        }
    }

    std::vector<Canvas*> canvases;
    engine.FindObjectsOfType(canvases);
    for (const Canvas* canvas : canvases) {
        ForEachUiElement(canvas->gameObject(), glm::vec2(seen.size),
                         [&](const GameObject& object, const UiRect& rect, float) {
                             if (object.GetComponent<Slider>() != nullptr) {
                                 seen.progress = rect;
                             }
                             const RequiremetCell* cell = object.GetComponent<RequiremetCell>();
                             if (cell != nullptr && cell->backgroundImage) {
                                 // A corner, clear of the number in the middle.
                                 seen.cells.push_back({{rect.min + rect.size() * 0.12f},
                                                       glm::vec3(cell->backgroundImage->color)});
                             }
                         });
    }

    const Bomb* bomb = engine.FindObjectOfType<Bomb>();
    // The chain ends in null when there is no bomb or no timer text, and the countdown then stays
    // marked as not shown.
    const TextMesh* timer = bomb != nullptr ? bomb->timeTextMesh.Get() : nullptr;
    if (timer != nullptr && timer->gameObject().activeInHierarchy() && !timer->text().empty()) {
        const glm::vec3 projected = camera->WorldToScreenPoint(timer->transform().position());
        seen.timerShown = OnScreen(projected, seen.size);
        seen.timer = {projected.x, projected.y};
        const Transform& t = timer->transform();
        for (int i = 0; i < t.childCount(); ++i) {
            // The plate is known only as a child of the timer that has a mesh; if several have
            // one, the last wins.
            if (t.GetChild(i)->gameObject().GetComponent<MeshRenderer>() != nullptr) {
                seen.plate = ScreenBounds(*camera, *t.GetChild(i));
            }
        }
    }
    return seen;
}

// Finds, in a headless run of the same seed, when a gate row is close ahead and when the level
// ends.
class MomentFinder final : public RunObserver {
public:
    bool AfterFrame(Engine& engine) override {
        const GameObject* player = engine.Find("Player");
        LevelManager* level = engine.FindObjectOfType<LevelManager>();
        if (player == nullptr || level == nullptr) {
            return false;
        }
        // Noted once, at the first frame with a gate between 6 and 10 ahead of the runner. It
        // stays -1 if that never happens, which the test's assertion on the order of moments
        // catches.
        if (midRun < 0.0 && level->state == LevelManager::LevelState::Playing) {
            std::vector<Gate*> gates;
            engine.FindObjectsOfType(gates);
            for (const Gate* gate : gates) {
                const float ahead =
                    gate->transform().position().z - player->transform().position().z;
                if (ahead > 6.f && ahead < 10.f) {
                    midRun = engine.time.time;
                }
            }
        }
        // Any state other than Intro and Playing counts as the end, so a level that finishes in
        // another way is noticed too.
        if (levelEnd < 0.0 && level->state != LevelManager::LevelState::Intro &&
            level->state != LevelManager::LevelState::Playing) {
            levelEnd = engine.time.time;
        }
        return levelEnd >= 0.0;
    }

    double midRun = -1.0;
    double levelEnd = -1.0;
};

// Lighting and the dimming panels change how bright a colour looks, not its hue: compare the
// shares of red, green and blue.
bool SameHue(const glm::vec3& pixel, const glm::vec3& color) {
    const float pixelSum = pixel.x + pixel.y + pixel.z;
    const float colorSum = color.x + color.y + color.z;
    // Shares of a nearly black pixel are mostly rounding: one step more on a sum of 10 shifts them
    // by about a tenth. The second test keeps a black colour from dividing by zero.
    if (pixelSum < 45.f || colorSum <= 0.f) {
        return false;
    }
    // The scale cancels out, so pixels of 0 to 255 can be compared with colours of 0 to 1. The
    // fuse colour 0.6, 0.27, 0.05 has shares of about 0.65, 0.29 and 0.05, and so has a pixel of
    // 120, 54, 10.
    const glm::vec3 share = pixel / pixelSum - color / colorSum;
    return std::max({std::abs(share.x), std::abs(share.y), std::abs(share.z)}) < 0.045f;
}

int Matches(const Picture& picture, const Mark& mark) {
    int found = 0;
    for (const glm::vec2& point : mark.points) {
        found += SameHue(picture.At(point), mark.color) ? 1 : 0;
    }
    return found;
}

std::string Bytes(const std::string& path) {
    // A file that cannot be opened gives an empty string, so two missing files would compare as
    // equal. The test has already loaded the first pictures by the time it compares.
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// The fuse's colour, as the runner's rig paints it.
constexpr glm::vec3 kFuseColor{0.6f, 0.27f, 0.05f};

UiRect Shrunk(const UiRect& r, float share) {
    // The share comes off every side: 0.06 of a 200 x 60 plate leaves 176 x 52.8.
    const glm::vec2 inset = r.size() * share;
    return {r.min + inset, r.max - inset};
}

// Over the part of the rectangle on the picture.
template <typename Test>
int CountPixels(const Picture& picture, const UiRect& whole, Test&& test) {
    // Clamping keeps each lookup inside the picture. A rectangle wholly outside collapses onto the
    // nearest edge, and the pixels there are still counted.
    const glm::vec2 last{picture.width - 1.f, picture.height - 1.f};
    const UiRect r{glm::clamp(whole.min, glm::vec2(0.f), last),
                   glm::clamp(whole.max, glm::vec2(0.f), last)};
    int count = 0;
    // Both ends are included, so a rectangle with no height still covers one row, which BarFill
    // relies on.
    for (float x = r.min.x; x <= r.max.x; x += 1.f) {
        for (float y = r.min.y; y <= r.max.y; y += 1.f) {
            count += test(picture.At({x, y})) ? 1 : 0;
        }
    }
    return count;
}

// How much of the progress bar's middle row shows the light fill.
int BarFill(const Picture& picture, const UiRect& bar) {
    return CountPixels(picture, {{bar.min.x, bar.center().y}, {bar.max.x, bar.center().y}},
                       [](const glm::vec3& p) {
                           // The darkest channel has to pass 200, which leaves out strong colours
                           // as well as dark pixels.
                           return std::min({p.x, p.y, p.z}) > 200.f;
                       });
}

class DesktopRunTest : public testing::WindowRunTest {
protected:
    DesktopRunTest() : WindowRunTest("snipwire-shots-") {}
};

TEST_F(DesktopRunTest, ScreenshotsShowTheTrackGatesCountdownAndRequirements) {
    MomentFinder moments;
    {
        // Each run gets a new Autoplayer, so nothing it remembers from one run can alter the next.
        Autoplayer player(false);
        RunHeadless(RunOptions(60.0, "first.json"), ScenesWithoutMenu(), content::kGameplayScene,
                    &player, &moments);
    }
    ASSERT_GT(moments.midRun, kIntroTime);
    ASSERT_GT(moments.levelEnd, moments.midRun);
    const double endTime = moments.levelEnd + 0.3;

    // The run goes on 0.1 s past the last shot, because a shot due after the run's end would fail
    // the run.
    Options options = RunOptions(endTime + 0.1, "shots.json");
    options.screenshots = {{kIntroTime, Shot("intro.png")},
                           {moments.midRun, Shot("mid.png")},
                           {endTime, Shot("end.png")}};
    std::vector<double> times;
    for (const ScreenshotRequest& shot : options.screenshots) {
        times.push_back(shot.time);
    }
    // Given the same times as the screenshots, so that entry i of what was seen belongs to picture
    // i.
    testing::ShotWatcher<Seen> watcher(times, Look);
    Autoplayer player(false);
    const std::optional<RunSummary> summary =
        RunWindowed(options, ScenesWithoutMenu(), content::kGameplayScene, &player, &watcher);
    ASSERT_TRUE(summary.has_value());
    ASSERT_EQ(summary->exitCode, 0);
    ASSERT_EQ(watcher.seen.size(), options.screenshots.size());

    std::vector<Picture> pictures;
    int gatesChecked = 0;
    int countdownsChecked = 0;
    for (size_t i = 0; i < options.screenshots.size(); ++i) {
        const std::string& path = options.screenshots[i].path;
        const Seen& seen = watcher.seen[i];
        SCOPED_TRACE(path + " at " + std::to_string(seen.time) + " s");
        pictures.push_back(LoadPicture(path));
        const Picture& picture = pictures.back();
        // The marks are in screen pixels and only fit a picture of exactly this size.
        ASSERT_EQ(picture.width, seen.size.x);
        ASSERT_EQ(picture.height, seen.size.y);

        // Two of the five spots are enough, as the runner or a gate may cover others.
        EXPECT_GE(Matches(picture, seen.track), 2) << "the track around the runner";
        for (const Mark& gate : seen.gates) {
            EXPECT_GE(Matches(picture, gate), 1)
                << "a gate of colour " << gate.color.x << "," << gate.color.y << "," << gate.color.z
                << " at " << gate.points.front().x << "," << gate.points.front().y;
            ++gatesChecked;
        }
        if (i < 2) {
            EXPECT_FALSE(seen.cells.empty()) << "the requirement row is up";
        }
        for (const Mark& cell : seen.cells) {
            EXPECT_EQ(Matches(picture, cell), 1) << "a requirement cell";
        }
        // Only the last shot, after the level's end, may lack the countdown.
        ASSERT_TRUE(seen.timerShown || i == 2) << "the countdown is in view";
        // The plate's edges are trimmed first, so that pixels on its border do not count for or
        // against it.
        if (seen.timerShown && seen.plate.size().x > 0.f) {
            // Light digits on the dark plate behind them, and nothing of the fuse across them.
            const UiRect plate = Shrunk(seen.plate, 0.06f);
            // For a trimmed plate of 176 x 52.8 the area is 9292, so the checks below want more
            // than 929 light pixels and more than 2323 dark ones.
            const int area = static_cast<int>(plate.size().x * plate.size().y);
            EXPECT_GT(plate.size().y, seen.size.y * 0.04f) << "digits a thumb can read";
            const int light = CountPixels(picture, plate, [](const glm::vec3& p) {
                const float high = std::max({p.x, p.y, p.z});
                // Bright and nearly grey: 220, 210, 190 has a spread of 30 and passes, while a
                // strongly coloured pixel does not.
                return high > 100.f && high - std::min({p.x, p.y, p.z}) < 40.f;
            });
            // The plate is dark, and green once the bomb is defused.
            const int dark = CountPixels(picture, plate, [](const glm::vec3& p) {
                const bool green = p.y > p.x + 40.f && p.y > p.z + 40.f;
                return std::max({p.x, p.y, p.z}) < 60.f || green;
            });
            const int fuse = CountPixels(
                picture, plate, [](const glm::vec3& p) { return SameHue(p, kFuseColor * 255.f); });
            EXPECT_GT(light, area / 10) << "digits of the countdown";
            EXPECT_GT(dark, area / 4) << "the countdown's plate";
            EXPECT_EQ(fuse, 0) << "the fuse crosses the countdown";
            ++countdownsChecked;
        }
    }
    // Without these two counts the test could pass with the checks above skipped in every shot.
    EXPECT_GT(gatesChecked, 0);
    EXPECT_GE(countdownsChecked, 2);

    // The bar grows from nothing at the intro as the runner nears the level end.
    const int startFill = BarFill(pictures[0], watcher.seen[0].progress);
    const int midFill = BarFill(pictures[1], watcher.seen[1].progress);
    const int endFill = BarFill(pictures[2], watcher.seen[2].progress);
    EXPECT_LT(startFill, 3);
    EXPECT_GT(midFill, startFill + 10);
    EXPECT_GT(endFill, midFill + 10);

    // The same run again draws the same pictures, byte for byte.
    Options again = RunOptions(moments.midRun + 0.05, "again.json");
    // Same times as the first two shots, under new names so that the earlier files remain for
    // comparison.
    again.screenshots = {{kIntroTime, Shot("intro2.png")}, {moments.midRun, Shot("mid2.png")}};
    Autoplayer secondPlayer(false);
    ASSERT_TRUE(RunWindowed(again, ScenesWithoutMenu(), content::kGameplayScene, &secondPlayer));
    // Compared inside EXPECT_TRUE, so a mismatch prints the path and not two whole binary files.
    EXPECT_TRUE(Bytes(Shot("intro2.png")) == Bytes(Shot("intro.png"))) << Shot("intro2.png");
    EXPECT_TRUE(Bytes(Shot("mid2.png")) == Bytes(Shot("mid.png"))) << Shot("mid2.png");
}

// Sends the runner to the level end early in a level of three wires, so that wires are left to
// tap there, and notes the scene in the frame of the shot.
class LevelEndCaller final : public RunObserver {
public:
    LevelEndCaller(double at, double shotAt) : at(at), shotAt(shotAt) {}

    bool AfterFrame(Engine& engine) override {
        LevelManager* level = FindInstance<LevelManager>(engine);
        // The flag keeps the level from being sent to its end more than once.
        if (!called && level != nullptr && engine.time.time >= at &&
            level->state == LevelManager::LevelState::Playing) {
            level->EnterLevelEnd();
            called = true;
        }
        // Frame times are sums of floating-point steps, so a frame may fall a hair short of the
        // wanted time; the small allowance still accepts it. The state is read after the call
        // above, so it includes that call's effect.
        if (!seen && engine.time.time >= shotAt - 1e-9) {
            state = level != nullptr ? level->state : LevelManager::LevelState::Intro;
            seen = true;
        }
        return false;
    }

    bool called = false;
    bool seen = false;
    LevelManager::LevelState state = LevelManager::LevelState::Intro;

private:
    double at;
    double shotAt;
};

TEST_F(DesktopRunTest, AtTheLevelEndTheCameraFramesTheBombForTheFingertip) {
    // The temporary stream closes at the end of the statement, so the file is complete before the
    // run reads it.
    std::ofstream((folder / "level4.json").string()) << "{\n  \"levelCount\": 4\n}\n";
    Options options = RunOptions(2.5, "level4.json");
    constexpr double kEnterAt = 1.5;
    constexpr double kShotAt = 2.3;
    // The first shot comes 0.1 s before the runner is sent to the end, the second 0.8 s after,
    // which gives the camera time to move.
    options.screenshots = {{kEnterAt - 0.1, Shot("running.png")}, {kShotAt, Shot("framed.png")}};
    LevelEndCaller caller(kEnterAt, kShotAt);
    Autoplayer player(false);
    ASSERT_TRUE(
        RunWindowed(options, ScenesWithoutMenu(), content::kGameplayScene, &player, &caller));
    ASSERT_TRUE(caller.called);
    ASSERT_EQ(caller.state, LevelManager::LevelState::LevelEnd) << "wires are left to tap";
    // The bomb's dark body fills much of the lower half, far more than while running.
    const auto darkBelow = [](const Picture& picture) {
        // Heights count from the bottom, so the lower half starts at 0. The result is a share of
        // its area, which allows shots to be compared whatever their size.
        const UiRect lower{{0.f, 0.f}, {picture.width - 1.f, picture.height * 0.5f}};
        return CountPixels(picture, lower,
                           [](const glm::vec3& p) {
                               return std::max({p.x, p.y, p.z}) < 70.f;
                           }) /
               (lower.size().x * lower.size().y);
    };
    const Picture running = LoadPicture(Shot("running.png"));
    const Picture framed = LoadPicture(Shot("framed.png"));
    // An empty picture has no area to take a share of, so both are checked before darkBelow is
    // used.
    ASSERT_GT(framed.width, 0);
    ASSERT_GT(running.width, 0);
    // About a fifth of the lower half is the bomb's dark body itself, with no callout's rim
    // peeking from behind the countdown's plate to add to it.
    EXPECT_GT(darkBelow(framed), 0.2f) << "the bomb fills the lower half";
    EXPECT_GT(darkBelow(framed), 2.f * darkBelow(running)) << "the camera came down to the bomb";
}

TEST_F(DesktopRunTest, AShotThatCannotBeTakenFailsTheRunAndTheRestAreTaken) {
    struct Case {
        const char* name;
        ScreenshotRequest bad;
        std::string error;
    };
    const std::string unwritable = (folder / "no-such-folder" / "shot.png").string();
    const Case cases[] = {
        {"after the run's end",
         {5.0, Shot("late.png")},
         "error: --screenshot: the run ended at 0.20 s, before 5.00 s\n"},
        {"into a missing folder",
         {0.15, unwritable},
         "error: --screenshot: cannot write '" + unwritable + "'\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Removed before each case, so that finding it afterwards proves this run took it.
        fs::remove(Shot("early.png"));
        Options options = RunOptions(0.2, (std::string(c.name) + ".json").c_str());
        // The good shot shares the run with the bad one. The second bad shot is due at 0.15 s,
        // within the 0.2 s run, so only its path can make it fail.
        options.screenshots = {{0.1, Shot("early.png")}, c.bad};
        ::testing::internal::CaptureStderr();
        const std::optional<RunSummary> summary =
            RunWindowed(options, content::BuildList(), content::kGameplayScene);
        const std::string said = ::testing::internal::GetCapturedStderr();
        ASSERT_TRUE(summary.has_value());
        EXPECT_EQ(summary->exitCode, 1);
        EXPECT_TRUE(fs::exists(Shot("early.png")));
        // Searched for rather than compared whole, as the run may print other lines too.
        EXPECT_NE(said.find(c.error), std::string::npos) << said;
    }
}

// Ends a run after its first frames.
class FrameCounter final : public RunObserver {
public:
    bool AfterFrame(Engine&) override { return ++frames == 2; }

private:
    int frames = 0;
};

TEST_F(DesktopRunTest, TheCompiledShadersAreKeptForTheNextStartWhichCompilesNone) {
    const std::string cache = (folder / "snipwire" / "programs.bin").string();
    const auto run = [this] {
        FrameCounter counter;
        ASSERT_TRUE(RunWindowed(RunOptions(5.0, "p.json"), ScenesWithoutMenu(),
                                content::kGameplayScene, nullptr, &counter));
    };
    run();
    struct stat kept {};
    ASSERT_EQ(stat(cache.c_str(), &kept), 0);
    EXPECT_GT(kept.st_size, 0);
    // A start that loads every program has nothing new to keep: the file is not replaced.
    run();
    struct stat after {};
    ASSERT_EQ(stat(cache.c_str(), &after), 0);
    EXPECT_EQ(after.st_ino, kept.st_ino);
}

// Runs the game's binary with extra environment settings; returns its exit code and fills
// in what it wrote to stderr.
int RunGame(const std::string& environment, const std::string& arguments, std::string& said) {
    const std::string command =
        "env " + environment + " " SNIPWIRE_BINARY " " + arguments + " 2>&1 >/dev/null";
    std::FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) {
        return -1;
    }
    said.clear();
    char buffer[256];
    while (std::fgets(buffer, sizeof buffer, pipe) != nullptr) {
        // A line longer than the buffer arrives in pieces and is joined again here.
        said += buffer;
    }
    const int status = pclose(pipe);
    // A game ended by a signal gives -1, which matches none of the exit codes the tests expect.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST_F(DesktopRunTest, WithoutADisplayTheGamePlaysHeadless) {
    const std::string prefs = (folder / "p.json").string();
    std::string said;
    // The -u options make env remove both variables, so the game finds no display even on a
    // desktop machine.
    const std::string noDisplay = "-u DISPLAY -u WAYLAND_DISPLAY";
    EXPECT_EQ(RunGame(noDisplay, "--seed 3 --seconds 2 --prefs " + prefs, said), 0);
    // With a start position of 0, rfind matches only at the beginning, so this asks whether the
    // text starts with the notice.
    EXPECT_EQ(said.rfind("snipwire: no display (", 0), 0u) << said;
    EXPECT_NE(said.find("\nsnipwire: 0 of 0 levels won in 2.0 s of game time (seed 3)\n"),
              std::string::npos)
        << said;

    // With --window asked for outright there is no falling back to headless: the game must stop
    // with exit code 1 and that single line.
    EXPECT_EQ(RunGame(noDisplay, "--window --seed 3 --prefs " + prefs, said), 1);
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
    EXPECT_EQ(said.rfind("snipwire: no display (", 0), 0u) << said;
}

TEST_F(DesktopRunTest, WithoutASoundDeviceTheGamePlaysSilent) {
    const fs::path config = folder / "no-device.conf";
    // Names a driver that does not exist, which leaves OpenAL Soft without a device. The stream
    // closes at the end of the statement, before the game starts.
    std::ofstream(config) << "[general]\ndrivers=none-such\n";
    std::string said;
    const int exitCode = RunGame(
        "ALSOFT_CONF=" + config.string(),
        "--window --autoplay --seed 3 --seconds 1 --prefs " + (folder / "p.json").string(), said);
    EXPECT_EQ(exitCode, 0) << said;
    // A window plays on the wall clock, so the last frame may end just past the second.
    EXPECT_EQ(said.rfind("snipwire: no sound device; playing without sound\n"
                         "snipwire: 0 of 0 levels won in 1.",
                         0),
              0u)
        << said;
    // Exactly two lines, so a missing device is reported once and not again for later sounds.
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 2) << said;
}

}  // namespace
}  // namespace sw
