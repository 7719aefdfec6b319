#include "backend/gl/ui_layout.hpp"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/button.hpp"
#include "platform/engine.hpp"
#include "platform/input_field.hpp"
#include "platform/prefs.hpp"
#include "platform/text_mesh.hpp"

namespace sw {
namespace {

TEST(UiLayoutTest, CanvasScaleFitsTheReferenceLayout) {
    struct Case {
        glm::vec2 screen;
        float scale;
    };
    const Case cases[] = {
        {{1080.f, 1920.f}, 1.f},
        {{540.f, 960.f}, 0.5f},
        // Wider than the reference: the height decides, and the canvas gains width.
        {{1920.f, 1080.f}, 0.5625f},
        // Taller: the width decides.
        {{540.f, 1200.f}, 0.5f},
    };
    Canvas canvas;
    for (const Case& c : cases) {
        EXPECT_FLOAT_EQ(CanvasScale(canvas, c.screen), c.scale) << c.screen.x << "x" << c.screen.y;
    }
}

TEST(UiLayoutTest, PlacesRectsByAnchorsOffsetsAndPivot) {
    struct Case {
        const char* name;
        RectTransform rect;
        float scale;
        UiRect expected;
    };
    const UiRect parent{{100.f, 200.f}, {500.f, 1000.f}};
    const auto rect = [](glm::vec2 anchorMin, glm::vec2 anchorMax, glm::vec2 position,
                         glm::vec2 size, glm::vec2 pivot) {
        RectTransform r;
        r.anchorMin = anchorMin;
        r.anchorMax = anchorMax;
        r.anchoredPosition = position;
        r.sizeDelta = size;
        r.pivot = pivot;
        return r;
    };
    const Case cases[] = {
        {"centred",
         rect({0.5f, 0.5f}, {0.5f, 0.5f}, {0.f, 0.f}, {100.f, 50.f}, {0.5f, 0.5f}),
         1.f,
         {{250.f, 575.f}, {350.f, 625.f}}},
        {"stretched over the parent",
         rect({0.f, 0.f}, {1.f, 1.f}, {0.f, 0.f}, {0.f, 0.f}, {0.5f, 0.5f}), 1.f, parent},
        {"stretched, inset by a negative size",
         rect({0.f, 0.f}, {1.f, 1.f}, {0.f, 0.f}, {-20.f, -40.f}, {0.5f, 0.5f}),
         0.5f,
         {{105.f, 210.f}, {495.f, 990.f}}},
        {"top-right corner, offset inwards, at half scale",
         rect({1.f, 1.f}, {1.f, 1.f}, {-90.f, -90.f}, {120.f, 120.f}, {0.5f, 0.5f}),
         0.5f,
         {{425.f, 925.f}, {485.f, 985.f}}},
        {"pivot at the bottom-left corner",
         rect({0.5f, 0.f}, {0.5f, 0.f}, {10.f, 20.f}, {100.f, 40.f}, {0.f, 0.f}),
         1.f,
         {{310.f, 220.f}, {410.f, 260.f}}},
        {"a horizontal band along the top",
         rect({0.f, 1.f}, {1.f, 1.f}, {0.f, -30.f}, {0.f, 60.f}, {0.5f, 0.5f}),
         1.f,
         {{100.f, 940.f}, {500.f, 1000.f}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const UiRect placed = PlaceRect(c.rect, parent, c.scale);
        EXPECT_FLOAT_EQ(placed.min.x, c.expected.min.x);
        EXPECT_FLOAT_EQ(placed.min.y, c.expected.min.y);
        EXPECT_FLOAT_EQ(placed.max.x, c.expected.max.x);
        EXPECT_FLOAT_EQ(placed.max.y, c.expected.max.y);
    }
}

class ButtonHitTest : public ::testing::Test {
protected:
    void SetUp() override { engine.input.BeginFrame(540, 960); }

    GameObject& Element(const char* name, Transform& parent, glm::vec2 position, glm::vec2 size) {
        GameObject& object = engine.CreateGameObject(name, &parent);
        RectTransform& rect = object.AddComponent<RectTransform>();
        rect.anchoredPosition = position;
        rect.sizeDelta = size;
        return object;
    }

    Button& AddButton(GameObject& object, const char* pressName) {
        Button& button = object.AddComponent<Button>();
        button.onClick.Subscribe(object.transform(), [this, pressName] { pressed = pressName; });
        return button;
    }

    std::string PressAt(glm::vec2 point) {
        pressed.clear();
        if (Button* button = FindButtonAt(engine, point)) {
            button->Press();
        }
        return pressed;
    }

    MemoryPrefsStorage storage;
    Engine engine{1, storage};
    std::string pressed;
};

TEST_F(ButtonHitTest, PressesTheTopmostButtonUnderTheRelease) {
    GameObject& canvas = engine.CreateGameObject("Canvas");
    canvas.AddComponent<Canvas>();
    // A 1080x1920 layout on a 540x960 screen: reference pixels are half a screen pixel.
    GameObject& play = Element("Play", canvas.transform(), {0.f, -400.f}, {400.f, 200.f});
    play.AddComponent<Image>();
    AddButton(play, "play");
    GameObject& caption = Element("Caption", play.transform(), {0.f, 0.f}, {600.f, 100.f});
    caption.AddComponent<TextMesh>().SetText("Play");
    GameObject& corner = engine.CreateGameObject("Corner", &canvas.transform());
    RectTransform& cornerRect = corner.AddComponent<RectTransform>();
    cornerRect.anchorMin = cornerRect.anchorMax = {1.f, 1.f};
    cornerRect.anchoredPosition = {-90.f, -90.f};
    cornerRect.sizeDelta = {120.f, 120.f};
    corner.AddComponent<Image>();
    AddButton(corner, "corner");
    // A button with no rectangle of its own would cover the whole screen: it takes no clicks.
    AddButton(engine.CreateGameObject("Debug", &canvas.transform()), "debug");

    const glm::vec2 playCenter{270.f, 280.f};
    EXPECT_EQ(PressAt(playCenter), "play");
    EXPECT_EQ(PressAt(playCenter + glm::vec2(99.f, 49.f)), "play");
    // The caption reaches past the button's sides and passes the press to it.
    EXPECT_EQ(PressAt(playCenter + glm::vec2(140.f, 0.f)), "play");
    EXPECT_EQ(PressAt(playCenter + glm::vec2(0.f, 60.f)), "");
    EXPECT_EQ(PressAt({495.f, 915.f}), "corner");
    EXPECT_EQ(PressAt({10.f, 10.f}), "");

    // A full-screen panel drawn over the button takes the press and has no button.
    GameObject& panel = Element("Panel", canvas.transform(), {0.f, 0.f}, {1080.f, 1920.f});
    panel.AddComponent<Image>();
    EXPECT_EQ(PressAt(playCenter), "");
    panel.SetActive(false);
    EXPECT_EQ(PressAt(playCenter), "play");

    play.GetComponent<Button>()->interactable = false;
    EXPECT_EQ(PressAt(playCenter), "");
    play.SetActive(false);
    EXPECT_EQ(PressAt(playCenter), "");
}

// A tap on a text field's shown text finds the field, so the page can open a phone's keyboard;
// a tap on the button below it, or on a panel laid over it, does not.
TEST_F(ButtonHitTest, FindsTheTextFieldUnderATap) {
    GameObject& canvas = engine.CreateGameObject("Canvas");
    canvas.AddComponent<Canvas>();
    GameObject& name = Element("NameField", canvas.transform(), {0.f, 200.f}, {760.f, 150.f});
    name.AddComponent<Image>();
    InputField& field = name.AddComponent<InputField>();
    Element("Shown", name.transform(), {0.f, 0.f}, {900.f, 120.f}).AddComponent<TextMesh>();
    AddButton(Element("Go", canvas.transform(), {0.f, -20.f}, {420.f, 170.f}), "go");
    // On 540x960 the field spans x 80 to 460 and y 542.5 to 617.5; its text reaches to x 495.
    EXPECT_EQ(FindInputFieldAt(engine, {270.f, 580.f}), &field);
    EXPECT_EQ(FindInputFieldAt(engine, {480.f, 580.f}), &field);
    EXPECT_EQ(FindInputFieldAt(engine, {270.f, 470.f}), nullptr);
    Element("Panel", canvas.transform(), {0.f, 0.f}, {1080.f, 1920.f}).AddComponent<Image>();
    EXPECT_EQ(FindInputFieldAt(engine, {270.f, 580.f}), nullptr);
}

}  // namespace
}  // namespace sw
