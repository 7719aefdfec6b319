// The bomb's time callouts as the screen shows them: laid out with the game's own font and
// projected through the game's camera, as the renderer draws them.
#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <glm/gtc/matrix_transform.hpp>

#include "../../flow/level_fixture.hpp"
#include "backend/gl/font_atlas.hpp"
#include "backend/gl/renderer.hpp"
#include "backend/gl/text_quads.hpp"
#include "backend/gl/ui_layout.hpp"
#include "bomb/blinker.hpp"
#include "bomb/bomb.hpp"
#include "bomb/orvex_rope.hpp"
#include "bomb/text_feedback.hpp"
#include "content/track_templates.hpp"
#include "platform/camera.hpp"
#include "track/collectible.hpp"
#include "track/collectible_set.hpp"

namespace sw {
namespace {

using fixture::GameplayRun;

// The outline's reach around every glyph, in line heights, as the text pass draws it.
constexpr float kOutlineReach = 0.05f;

struct Shown {
    std::string text;
    UiRect rect;
};

UiRect ScreenRect(const TextMesh& text, const FontAtlas& font, const Camera& camera) {
    std::vector<GlyphQuad> quads;
    font.Layout(text.text(), quads);
    const Transform& t = text.transform();
    const float fit =
        DistanceFit(text.fullSizeWithin, glm::length(t.position() - camera.transform().position()));
    const glm::mat4 place = glm::scale(
        glm::scale(glm::translate(glm::mat4(1.f), t.position()) * glm::mat4_cast(t.rotation()),
                   t.lossyScale()),
        glm::vec3(text.fontSize * fit));
    UiRect rect{glm::vec2(1e9f), glm::vec2(-1e9f)};
    for (const GlyphQuad& q : quads) {
        for (const glm::vec2 corner :
             {q.min - kOutlineReach, q.max + kOutlineReach,
              glm::vec2(q.min.x - kOutlineReach, q.max.y + kOutlineReach),
              glm::vec2(q.max.x + kOutlineReach, q.min.y - kOutlineReach)}) {
            const glm::vec3 world{place * glm::vec4(corner, 0.f, 1.f)};
            const glm::vec2 at{camera.WorldToScreenPoint(world)};
            rect.min = glm::min(rect.min, at);
            rect.max = glm::max(rect.max, at);
        }
    }
    return rect;
}

std::vector<Shown> ShownCallouts(const Engine& engine, const FontAtlas& font) {
    std::vector<TextFeedback*> feedbacks;
    engine.FindObjectsOfType(feedbacks);
    std::vector<Shown> shown;
    for (const TextFeedback* feedback : feedbacks) {
        if (feedback->gameObject().isTemplate() || !feedback->feedbackText ||
            !feedback->gameObject().activeInHierarchy()) {
            continue;
        }
        shown.push_back({std::string(feedback->feedbackText->text()),
                         ScreenRect(*feedback->feedbackText, font, *Camera::main(engine))});
    }
    return shown;
}

// The countdown's plate as the screen shows it: the unit quad under the display's transform.
UiRect PlateRect(const Bomb& bomb, const Camera& camera) {
    const Blinker* blinker = bomb.timeTextMesh->GetComponent<Blinker>();
    const Transform& t = blinker->backgroundMesh->transform();
    const glm::mat4 place =
        glm::scale(glm::translate(glm::mat4(1.f), t.position()) * glm::mat4_cast(t.rotation()),
                   t.lossyScale());
    UiRect rect{glm::vec2(1e9f), glm::vec2(-1e9f)};
    for (const glm::vec2 corner :
         {glm::vec2(-0.5f), glm::vec2(0.5f), glm::vec2(-0.5f, 0.5f), glm::vec2(0.5f, -0.5f)}) {
        const glm::vec2 at{
            camera.WorldToScreenPoint(glm::vec3(place * glm::vec4(corner, 0.f, 1.f)))};
        rect.min = glm::min(rect.min, at);
        rect.max = glm::max(rect.max, at);
    }
    return rect;
}

bool Overlap(const UiRect& a, const UiRect& b) {
    return a.min.x < b.max.x && b.min.x < a.max.x && a.min.y < b.max.y && b.min.y < a.max.y;
}

// A burst of countdown changes, by the frame of the run they come in.
struct Change {
    int frame;
    float seconds;
    bool torch;
};

struct Case {
    const char* name;
    std::vector<Change> changes;
    size_t together;  // callouts seen on the screen at once at some moment
};

TEST(TimeCalloutTest, CalloutsThatComeTogetherNeverCoverOneAnotherNorTheCountdown) {
    FontAtlas font;
    std::string error;
    ASSERT_TRUE(font.Load(kFontPath, error)) << error;
    const Case cases[] = {
        {"two pickups in one frame", {{0, 3.f, false}, {0, -1.f, false}}, 2},
        {"wide amounts either side", {{0, 12.f, false}, {0, -12.f, false}}, 2},
        {"a pickup just after another", {{0, -1.f, false}, {6, -2.f, false}, {12, 3.f, false}}, 2},
        {"a burn between pickups",
         {{0, 2.f, false}, {3, -12.f, true}, {9, 12.f, false}, {15, -2.f, false}},
         2},
        {"more at once than there are spots",
         {{0, 1.f, false}, {0, 2.f, false}, {0, 3.f, false}, {0, 4.f, false}, {2, -5.f, false}},
         2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameplayRun run(3, 3);
        run.Tap();
        for (int i = 0; i < 20; ++i) {
            run.Step();
        }
        Bomb* bomb = run.engine.FindObjectOfType<Bomb>();
        ASSERT_NE(bomb, nullptr);
        ASSERT_NE(Camera::main(run.engine), nullptr);
        size_t most = 0;
        for (int frame = 0; frame < 90; ++frame) {
            run.InFrame([&] {
                for (const Change& change : c.changes) {
                    if (change.frame != frame) {
                        continue;
                    }
                    if (change.torch) {
                        bomb->remainingTime = 18.f;
                        bomb->orvexRope->SetTargetIndex(static_cast<int>(
                            (18.f + change.seconds) / bomb->orvexRope->secondsPerComponent));
                    } else {
                        bomb->AddTime(change.seconds);
                    }
                }
            });
            const std::vector<Shown> shown = ShownCallouts(run.engine, font);
            most = std::max(most, shown.size());
            const UiRect plate = PlateRect(*bomb, *Camera::main(run.engine));
            for (const Shown& callout : shown) {
                EXPECT_FALSE(Overlap(callout.rect, plate))
                    << "\"" << callout.text << "\" covers the countdown in frame " << frame;
            }
            for (size_t a = 0; a < shown.size(); ++a) {
                for (size_t b = a + 1; b < shown.size(); ++b) {
                    EXPECT_FALSE(Overlap(shown[a].rect, shown[b].rect))
                        << "\"" << shown[a].text << "\" and \"" << shown[b].text
                        << "\" overlap in frame " << frame;
                }
            }
        }
        EXPECT_GE(most, c.together);
    }
}

std::vector<std::string> CalloutTexts(Engine& engine) {
    std::vector<TextFeedback*> feedbacks;
    engine.FindObjectsOfType(feedbacks);
    std::vector<std::string> texts;
    for (const TextFeedback* feedback : feedbacks) {
        if (!feedback->gameObject().isTemplate() && feedback->gameObject().IsAlive()) {
            texts.emplace_back(feedback->feedbackText->text());
        }
    }
    return texts;
}

// The flame touches the fuse's segments one after another as the runner passes: the lowest
// first, then each one higher, in frames that follow. The player is to see one callout of what
// the pass took in all, not the first touch's drop and a climb of "+1"s.
struct BurnCase {
    const char* name;
    float from;                 // the countdown when the flame arrives
    std::vector<int> segments;  // the segment touched in each frame, one frame apart
    int framesApart;
    std::vector<std::string> shown;  // the callouts up once the last touch is over
};

TEST(TimeCalloutTest, APassThroughTheFlameShowsOneCalloutOfWhatItTook) {
    const BurnCase cases[] = {
        {"one touch", 18.f, {6}, 1, {"-12"}},
        {"up the fuse, frame by frame", 18.f, {1, 2, 3, 4, 5, 6, 7, 8}, 1, {"-10"}},
        {"a pass that ends where it began shows nothing", 8.2f, {1, 4, 8}, 1, {}},
        {"two torches half a second apart", 18.f, {8, 2}, 30, {"-10", "-5"}},
    };
    for (const BurnCase& c : cases) {
        SCOPED_TRACE(c.name);
        GameplayRun run(3, 3);
        run.Tap();
        run.Step();
        Bomb* bomb = run.engine.FindObjectOfType<Bomb>();
        ASSERT_NE(bomb, nullptr);
        ASSERT_TRUE(bomb->orvexRope);
        const float perSegment = bomb->orvexRope->secondsPerComponent;
        ASSERT_FLOAT_EQ(perSegment, 1.f);
        bool first = true;
        for (const int segment : c.segments) {
            for (int i = 1; i < c.framesApart; ++i) {
                run.Step();
            }
            run.InFrame([&] {
                if (first) {
                    bomb->remainingTime = c.from;
                    first = false;
                }
                bomb->orvexRope->SetTargetIndex(segment);
            });
        }
        std::vector<std::string> texts = CalloutTexts(run.engine);
        std::sort(texts.begin(), texts.end());
        std::vector<std::string> expected = c.shown;
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(texts, expected);
    }
}

// The pickups of a set stand in two rows, one behind the other, and three lanes: however far
// ahead a set is, the label of each pickup stays clear of its neighbours' on the screen. Far
// off, the gap between the rows shrinks faster than labels of one size do.
TEST(PickupLabelTest, LabelsOfASetNeverTouchOnTheScreenNearOrFar) {
    FontAtlas font;
    std::string error;
    ASSERT_TRUE(font.Load(kFontPath, error)) << error;
    GameplayRun run(3, 3);
    run.Tap();
    // A second into the run: the camera has settled behind the running runner.
    for (int i = 0; i < 60; ++i) {
        run.Step();
    }
    const Camera* camera = Camera::main(run.engine);
    ASSERT_NE(camera, nullptr);
    const CollectibleSet& set =
        *content::GetTrackTemplates(run.engine).collectibleSet->GetComponent<CollectibleSet>();
    const GameObject& pickup = *set.collectibleTemplate;
    const float runnerZ = run.engine.FindObjectOfType<Bomb>()->transform().position().z;
    // One set at every unit of distance ahead; each is checked on its own.
    struct Placed {
        Collectible* pickup;
        const char* text;
        int set;
    };
    std::vector<Placed> placed;
    int sets = 0;
    for (float ahead = 6.f; ahead <= 130.f; ahead += 1.f, ++sets) {
        for (int row = 0; row < set.noOfRows; ++row) {
            for (int column = 0; column < set.noOfColumns; ++column) {
                const glm::vec3 at{set.columnSeperation * static_cast<float>(column - 1), 0.f,
                                   runnerZ + ahead + set.rowSeperation * static_cast<float>(row)};
                GameObject& clone = run.engine.Instantiate(pickup, at, glm::quat(1, 0, 0, 0));
                placed.push_back({clone.GetComponent<Collectible>(), row == 0 ? "+4" : "-2", sets});
            }
        }
    }
    // The labels start, then turn to face the camera.
    run.Step();
    run.Step();
    std::vector<Shown> shown;
    for (const Placed& p : placed) {
        TextMesh& label = *p.pickup->timeValueText3D;
        label.SetText(p.text);
        shown.push_back({std::to_string(p.pickup->transform().position().z - runnerZ) + " ahead",
                         ScreenRect(label, font, *camera)});
    }
    for (size_t a = 0; a < shown.size(); ++a) {
        for (size_t b = a + 1; b < shown.size() && placed[b].set == placed[a].set; ++b) {
            EXPECT_FALSE(Overlap(shown[a].rect, shown[b].rect))
                << "labels " << shown[a].text << " and " << shown[b].text << " touch";
        }
    }
}

}  // namespace
}  // namespace sw
