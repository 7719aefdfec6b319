/*
 * Checks the haptics switch, the day and night lighting choice and the material swapper on a real
 * Engine with in-memory prefs. The tests wire the component references first and then run one
 * frame, in which the components start and apply their initial state. After that, choices are made
 * by direct calls and show without another frame. The haptic cases put the saved JSON in place
 * before the engine is built, then read the outcome from the service flag, the two faces, the
 * store and the log.
 */
#include "ui/haptic_manager.hpp"

#include <optional>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "platform/camera.hpp"
#include "platform/engine.hpp"
#include "support/frames.hpp"
#include "ui/lighting_manager.hpp"
#include "ui/material_swapper.hpp"

namespace sw {
namespace {

using support::kFrame;

// A switch with its two faces, started on a store that holds `stored` (nothing when absent).
class HapticManagerTest : public ::testing::Test {
protected:
    // The text goes into the storage before the engine is built on it, and both faces are wired
    // before the first frame, so the switch starts with everything in place. Calling it again
    // replaces the engine, so pointers from the earlier call must not be kept.
    void Start(std::optional<std::string> stored) {
        storage.stored = std::move(stored);
        engine.emplace(1, storage);
        GameObject& button = engine->CreateGameObject("haptic");
        haptics = &button.AddComponent<HapticManager>();
        haptics->hapticOnImage = &engine->CreateGameObject("On").AddComponent<Image>();
        haptics->hapticOffImage = &engine->CreateGameObject("Off").AddComponent<Image>();
        // Only the on face shows at first, so a stored 0 has to change both faces to pass.
        haptics->hapticOffImage->gameObject().SetActive(false);
        engine->Frame(kFrame);
    }

    bool Flag() const { return engine->services.haptics->enabled; }
    bool OnShown() const { return haptics->hapticOnImage->gameObject().activeSelf(); }
    bool OffShown() const { return haptics->hapticOffImage->gameObject().activeSelf(); }
    // An absent key gives nullopt, which keeps "never stored" apart from a stored 0.
    std::optional<int> Stored() const {
        return engine->prefs.HasKey("Haptic") ? std::optional<int>(engine->prefs.GetInt("Haptic"))
                                              : std::nullopt;
    }

    // Declared before the engine, so it is destroyed after the engine built on it.
    MemoryPrefsStorage storage;
    std::optional<Engine> engine;
    HapticManager* haptics = nullptr;
};

TEST_F(HapticManagerTest, OnAFirstLaunchHapticsStayOnAndNothingIsWritten) {
    Start(std::nullopt);
    EXPECT_TRUE(Flag());
    EXPECT_TRUE(haptics->isHapticOn);
    EXPECT_TRUE(OnShown());
    EXPECT_EQ(storage.writes, 0);
    // The log gains a record only while the service is enabled, so it shows whether the flag
    // really gates the impulse.
    engine->services.haptics->Impulse(HapticKind::Medium);
    EXPECT_EQ(engine->log.OfType("haptic").size(), 1u);
}

TEST_F(HapticManagerTest, AStoredZeroTurnsThemOffAndTheNextToggleBackOn) {
    Start(R"({"Haptic": 0})");
    EXPECT_FALSE(Flag());
    EXPECT_FALSE(haptics->isHapticOn);
    EXPECT_TRUE(OffShown());
    EXPECT_FALSE(OnShown());
    EXPECT_EQ(engine->log.OfType("prefs").size(), 1u);  // the 0 written again
    engine->services.haptics->Impulse(HapticKind::Medium);
    EXPECT_TRUE(engine->log.OfType("haptic").empty());

    haptics->ToggleHaptic();
    EXPECT_TRUE(Flag());
    EXPECT_TRUE(OnShown());
    EXPECT_FALSE(OffShown());
    EXPECT_EQ(Stored(), 1);
}

// Only a stored 0 reads as off, unlike the sound switch, where only 1 (or nothing) is on. The
// store reads a whole number by its value however it was written (0.0 and "0" are 0 too).
TEST_F(HapticManagerTest, AnyOtherStoredValueLeavesThemOn) {
    // 0.5 is the near miss: cut down to an int it would be 0 and switch haptics off.
    for (const char* stored :
         {R"({"Haptic": 2})", R"({"Haptic": -1})", R"({"Haptic": 0.5})", R"({"Haptic": "off"})"}) {
        SCOPED_TRACE(stored);
        // The old engine goes before Start replaces the stored text, so its teardown cannot touch
        // the next case's text.
        engine.reset();
        Start(stored);
        EXPECT_TRUE(Flag());
        EXPECT_TRUE(haptics->isHapticOn);
        EXPECT_EQ(storage.writes, 0);
    }
}

// From a fresh store the flag goes on, off, on and ends stored as 1; from a stored 0 it goes off,
// on, off and ends as 0. After the first toggle the flag therefore equals startOff.
TEST_F(HapticManagerTest, TwoTogglesRestoreTheFirstState) {
    for (const bool startOff : {false, true}) {
        SCOPED_TRACE(startOff);
        engine.reset();
        Start(startOff ? std::optional<std::string>(R"({"Haptic": 0})") : std::nullopt);
        haptics->ToggleHaptic();
        EXPECT_EQ(Flag(), startOff);
        haptics->ToggleHaptic();
        EXPECT_EQ(Flag(), !startOff);
        EXPECT_EQ(OnShown(), !startOff);
        EXPECT_EQ(OffShown(), startOff);
        EXPECT_EQ(Stored(), startOff ? 0 : 1);
    }
}

class PresetsTest : public ::testing::Test {
protected:
    PresetsTest() {
        GameObject& camera = engine.CreateGameObject("Main Camera");
        // The lighting test reads the sky through Camera::main, which looks the camera up by this
        // tag.
        camera.tag = "MainCamera";
        camera.AddComponent<Camera>();
    }

    LightingPreset& Preset(const char* name, const glm::vec4& sky) {
        LightingPreset& preset = engine.CreateGameObject(name).AddComponent<LightingPreset>();
        preset.backgroundColor = sky;
        return preset;
    }

    // Must stay above engine, whose initializer takes it by reference.
    MemoryPrefsStorage storage;
    Engine engine{1, storage};
};

// Option 0 is day and anything else is night. For an object on both lists the day list decides:
// the lamp is on by day and off by night, although night lists it too.
TEST_F(PresetsTest, DayAtTheStartNightForAnyOtherOption) {
    LightingPreset& day = Preset("Day", {1.f, 1.f, 1.f, 1.f});
    LightingPreset& night = Preset("Night", {0.f, 0.f, 0.1f, 1.f});
    GameObject& sun = engine.CreateGameObject("Sun");
    GameObject& moon = engine.CreateGameObject("Moon");
    GameObject& lamp = engine.CreateGameObject("Lamp");  // on both lists
    day.objects = {&sun, &lamp};
    night.objects = {&moon, &lamp};
    night.material.color = {0.2f, 0.2f, 0.4f, 1.f};
    GameObject& scenery = engine.CreateGameObject("Scenery");
    // The renderer sits on a child of the root, so night's material has to reach down the
    // hierarchy.
    MeshRenderer& tree =
        engine.CreateGameObject("Tree", &scenery.transform()).AddComponent<MeshRenderer>();
    LightingManager& lighting = engine.CreateGameObject("Lighting").AddComponent<LightingManager>();
    lighting.day = &day;
    lighting.night = &night;
    lighting.root = &scenery;
    engine.Frame(kFrame);

    EXPECT_EQ(Camera::main(engine)->backgroundColor, day.backgroundColor);
    EXPECT_TRUE(sun.activeSelf());
    EXPECT_FALSE(moon.activeSelf());
    EXPECT_TRUE(lamp.activeSelf());

    // 5 is not an index into anything here; it shows that a nonzero option needs no range check to
    // mean night.
    lighting.SetLighting(5);
    EXPECT_EQ(Camera::main(engine)->backgroundColor, night.backgroundColor);
    EXPECT_FALSE(sun.activeSelf());
    EXPECT_TRUE(moon.activeSelf());
    EXPECT_FALSE(lamp.activeSelf());
    EXPECT_EQ(tree.material().color, night.material.color);

    lighting.SetLighting(0);
    EXPECT_TRUE(lamp.activeSelf());
    EXPECT_FALSE(moon.activeSelf());
}

// Three materials with rigs tied to indices 1 and 2, so the initial material 0 belongs to neither
// rig. The body has two material slots, which lets the tests see which one is swapped.
class MaterialSwapperTest : public PresetsTest {
protected:
    MaterialSwapperTest() {
        GameObject& body = engine.CreateGameObject("Body");
        body.AddComponent<MeshRenderer>().materials = {Material{}, Material{}};
        swapper = &body.AddComponent<MaterialSwapper>();
        swapper->materials = {
            {{1.f, 0.f, 0.f, 1.f}}, {{0.f, 1.f, 0.f, 1.f}}, {{0.f, 0.f, 1.f, 1.f}}};
        swapper->EngineLightsRoot = &engine.CreateGameObject("EngineLights");
        swapper->FlatLightsRoot = &engine.CreateGameObject("FlatLights");
        swapper->EngineLightsMaterialIndex = 1;
        swapper->FlatLightsMaterialIndex = 2;
        engine.Frame(kFrame);
    }
    // Reads the last slot, the one the swapper fills. The fixture never sets myRenderer, so the
    // swapper must have found it itself.
    glm::vec4 Shown() const { return swapper->myRenderer->materials.back().color; }

    MaterialSwapper* swapper = nullptr;
};

TEST_F(MaterialSwapperTest, ShowsTheChosenMaterialAndItsLightRig) {
    EXPECT_EQ(Shown(), swapper->materials[0].color);
    swapper->SetMaterial(1);
    EXPECT_EQ(Shown(), swapper->materials[1].color);
    EXPECT_TRUE(swapper->EngineLightsRoot->activeSelf());
    EXPECT_FALSE(swapper->FlatLightsRoot->activeSelf());
    swapper->SetMaterial(2);
    EXPECT_FALSE(swapper->EngineLightsRoot->activeSelf());
    EXPECT_TRUE(swapper->FlatLightsRoot->activeSelf());
}

TEST_F(MaterialSwapperTest, OptionsOutsideTheListChangeNothing) {
    swapper->SetMaterial(1);
    // 3 is one past the end of the list. Starting from material 1 instead of 0 means a fallback to
    // the first material would be noticed.
    for (int option : {3, -1, 100}) {
        SCOPED_TRACE(option);
        swapper->SetMaterial(option);
        EXPECT_EQ(Shown(), swapper->materials[1].color);
        EXPECT_TRUE(swapper->EngineLightsRoot->activeSelf());
    }
}

// Each rig compares the option with its own index, so one rig showing does not hide the other.
TEST_F(MaterialSwapperTest, BothRigsShowWhenBothIndicesNameTheChosenMaterial) {
    swapper->FlatLightsMaterialIndex = 1;
    swapper->SetMaterial(1);
    EXPECT_TRUE(swapper->EngineLightsRoot->activeSelf());
    EXPECT_TRUE(swapper->FlatLightsRoot->activeSelf());
}

// Built on PresetsTest because the swapper fixture would fill the list. The light roots stay unset
// as well, so starting must cope with that.
TEST_F(PresetsTest, AnEmptyMaterialListLeavesTheRendererAlone) {
    GameObject& body = engine.CreateGameObject("Body");
    MeshRenderer& renderer = body.AddComponent<MeshRenderer>();
    renderer.material().color = {0.5f, 0.5f, 0.5f, 1.f};
    body.AddComponent<MaterialSwapper>();
    engine.Frame(kFrame);
    EXPECT_EQ(renderer.material().color, glm::vec4(0.5f, 0.5f, 0.5f, 1.f));
}

}  // namespace
}  // namespace sw
