// The bomb's time callouts as the screen shows them: laid out with the game's own font and
// projected through the game's camera, as the renderer draws them.
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <glm/gtc/matrix_transform.hpp>

#include "../../flow/level_fixture.hpp"
#include "backend/gl/font_atlas.hpp"
#include "backend/gl/renderer.hpp"
#include "backend/gl/ui_layout.hpp"
#include "bomb/bomb.hpp"
#include "bomb/orvex_rope.hpp"
#include "bomb/text_feedback.hpp"
#include "platform/camera.hpp"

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
    const glm::mat4 place = glm::scale(
        glm::scale(glm::translate(glm::mat4(1.f), t.position()) * glm::mat4_cast(t.rotation()),
                   t.lossyScale()),
        glm::vec3(text.fontSize));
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

TEST(TimeCalloutTest, CalloutsThatComeTogetherNeverCoverOneAnother) {
    FontAtlas font;
    std::string error;
    ASSERT_TRUE(font.Load(kFontPath, error)) << error;
    const Case cases[] = {
        {"two pickups in one frame", {{0, 3.f, false}, {0, -1.f, false}}, 2},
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

// A torch that burns the fuse down says by how much, in the colour of time lost.
TEST(TimeCalloutTest, ATorchBurnShowsTheSecondsItTook) {
    GameplayRun run(3, 3);
    run.Tap();
    run.Step();
    Bomb* bomb = run.engine.FindObjectOfType<Bomb>();
    ASSERT_NE(bomb, nullptr);
    ASSERT_TRUE(bomb->orvexRope);
    const float perSegment = bomb->orvexRope->secondsPerComponent;
    run.InFrame([&] {
        bomb->remainingTime = 18.f;
        bomb->orvexRope->SetTargetIndex(static_cast<int>(6.f / perSegment));
    });
    std::vector<TextFeedback*> feedbacks;
    run.engine.FindObjectsOfType(feedbacks);
    std::vector<std::string> texts;
    for (const TextFeedback* feedback : feedbacks) {
        if (!feedback->gameObject().isTemplate()) {
            texts.emplace_back(feedback->feedbackText->text());
        }
    }
    const float took = 18.f - perSegment * static_cast<float>(static_cast<int>(6.f / perSegment));
    char expected[16];
    std::snprintf(expected, sizeof expected, "-%g", static_cast<double>(std::round(took)));
    EXPECT_EQ(texts, std::vector<std::string>{expected});
}

}  // namespace
}  // namespace sw
