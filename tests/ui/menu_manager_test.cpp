/*
 * Plays through the shipped lobby, from its first frame to the load of the gameplay scene. Tests
 * type by setting the input field's text and press by calling GoButton, then step frames and read
 * the controls, the message, the prefs and the log. The menu belongs to the lobby scene, so loops
 * that may reach the gameplay scene check the active scene after each step, before they touch the
 * menu's objects again.
 */
#include "ui/menu_manager.hpp"

#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "content/scenes.hpp"
#include "flow/settings.hpp"
#include "platform/engine.hpp"
#include "support/frames.hpp"

namespace sw {
namespace {

using support::kFrame;

// The lobby as the game ships it, on a store that holds `stored` (nothing when absent).
class MenuManagerTest : public ::testing::Test {
protected:
    // The build list comes before LoadScene, which picks the lobby by its index in it. The step
    // lets the scene start before the menu is looked up.
    void Load(std::optional<std::string> stored = std::nullopt) {
        storage.stored = std::move(stored);
        engine.emplace(1, storage);
        engine->SetBuildList(content::BuildList());
        engine->LoadScene(content::kLobbyScene);
        Step();
        menu = engine->FindObjectOfType<MenuManager>();
    }
    void Step() { support::Step(*engine); }
    void StepSeconds(double seconds) { support::StepSeconds(*engine, seconds); }
    GameObject& Message() const { return menu->loadingText->gameObject(); }
    // The fallback text tells a name that was never stored from one stored empty.
    std::string Name() const { return engine->prefs.GetString("playerName", "<none>"); }

    MemoryPrefsStorage storage;
    std::optional<Engine> engine;
    MenuManager* menu = nullptr;
};

TEST_F(MenuManagerTest, AFreshInstallStoresLevelOneAndShowsAnEmptyField) {
    Load();
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->inputField->text, "");
    // The fallback is 0, so reading 1 proves the level was written.
    EXPECT_EQ(engine->prefs.GetInt(kLevelCountKey, 0), 1);
    EXPECT_EQ(menu->activePlayers, 0);
    EXPECT_FALSE(Message().activeSelf());
}

TEST_F(MenuManagerTest, AStoredNameIsFilledInAndTheLevelKept) {
    Load(R"({"playerName": "Ada", "levelCount": 4})");
    EXPECT_EQ(menu->inputField->text, "Ada");
    EXPECT_EQ(engine->prefs.GetInt(kLevelCountKey, 0), 4);
}

TEST_F(MenuManagerTest, AnEmptyNameTogglesThePromptAndStoresNothing) {
    Load();
    // All three are empty once control characters and outer blanks are gone. Each pass presses
    // twice, showing and then hiding the prompt, so the next pass starts with it hidden again.
    for (const char* typed : {"", "   ", "\t\x01"}) {
        SCOPED_TRACE(typed);
        menu->inputField->text = typed;
        menu->GoButton();
        EXPECT_EQ(menu->loadingText->text(), "Please enter your name");
        EXPECT_TRUE(Message().activeSelf());
        menu->GoButton();
        EXPECT_FALSE(Message().activeSelf());
        EXPECT_EQ(Name(), "<none>");
    }
    // A valid name hides the controls within 0.4 s; waiting longer shows that the refused presses
    // left no delayed change behind.
    StepSeconds(1.0);
    EXPECT_TRUE(menu->inputField->gameObject().activeSelf());
    EXPECT_TRUE(menu->goButton->activeSelf());
}

TEST_F(MenuManagerTest, TheStoredNameHasNoControlCharactersAndASaneLength) {
    Load();
    // Control characters are dropped, not replaced, and the outer blanks go before the cut: "Ada
    // Lovelace-Byron-King" then keeps its first 16 characters, "Ada Lovelace-Byr". Cutting first
    // would spend two of them on the leading blanks.
    menu->inputField->text = "  Ada\x07\n Lovelace-Byron-King  ";
    menu->GoButton();
    EXPECT_EQ(Name(), "Ada Lovelace-Byr");
    EXPECT_LE(Name().size(), MenuManager::kMaxNameLength);
}

// Three opponents in, then "Starting race" and one more dot every 0.25 s; the game's scene
// loads together with the fourth text.
TEST_F(MenuManagerTest, CountsDotsUpToTheGameplayScene) {
    Load();
    menu->inputField->text = "Ada";
    menu->GoButton();
    EXPECT_EQ(Name(), "Ada");
    StepSeconds(0.4);
    EXPECT_FALSE(menu->inputField->gameObject().activeSelf());
    EXPECT_FALSE(menu->goButton->activeSelf());
    EXPECT_TRUE(Message().activeSelf());

    struct Shown {
        std::string text;
        double time;
    };
    std::vector<Shown> texts;
    double thirdArrived = -1.0;
    int loadedAt = -1;
    for (int frame = 0; frame < 60 * 12 && loadedAt < 0; ++frame) {
        // A copy, since the step may change the text or take the whole lobby away.
        const std::string before(menu->loadingText->text());
        Step();
        if (engine->activeSceneIndex() != content::kLobbyScene) {
            loadedAt = static_cast<int>(texts.size());
            break;
        }
        // Noted before the text is compared, so an arrival and a text change in the same frame
        // give a gap of 0.
        if (thirdArrived < 0 && menu->activePlayers >= 3) {
            thirdArrived = engine->time.time;
        }
        if (menu->loadingText->text() != before) {
            texts.push_back({std::string(menu->loadingText->text()), engine->time.time});
        }
    }
    ASSERT_EQ(engine->activeSceneIndex(), content::kGameplayScene);
    ASSERT_EQ(texts.size(), 3u) << "the fourth text shows in the frame the scene goes";
    EXPECT_EQ(texts[0].text, "Starting race");
    EXPECT_EQ(texts[1].text, "Starting race.");
    EXPECT_EQ(texts[2].text, "Starting race..");
    EXPECT_NEAR(texts[1].time - texts[0].time, 0.25, 0.02);
    EXPECT_NEAR(texts[2].time - texts[1].time, 0.25, 0.02);
    EXPECT_LE(texts[0].time - thirdArrived, 0.5 + 1e-6);
    const std::vector<nlohmann::json> loads = engine->log.OfType("scene");
    ASSERT_FALSE(loads.empty());
    // Three waits of 0.25 s lie between the first text and the load. The tolerance is a little
    // over one frame.
    EXPECT_NEAR(loads.back()["t"].get<double>() - texts[0].time, 0.75, 0.02);
}

TEST_F(MenuManagerTest, OpponentsArriveOneByOneInOrder) {
    Load();
    menu->inputField->text = "Ada";
    menu->GoButton();
    Transform& holder = menu->EnemyHolder->transform();
    ASSERT_GE(holder.childCount(), 3);
    std::vector<int> arrivals;
    for (int frame = 0; frame < 60 * 8; ++frame) {
        Step();
        if (engine->activeSceneIndex() != content::kLobbyScene) {
            break;
        }
        int active = 0;
        for (int i = 0; i < holder.childCount(); ++i) {
            active += holder.GetChild(i)->gameObject().activeSelf() ? 1 : 0;
        }
        if (arrivals.empty() || active != arrivals.back()) {
            arrivals.push_back(active);
        }
        // With n active, child n - 1 must be among them: if children 0 and 2 were active, the
        // count would be 2 and child 1 would fail the check.
        if (active > 0) {
            // Always the first ones in the row.
            EXPECT_TRUE(holder.GetChild(active - 1)->gameObject().activeSelf());
            EXPECT_TRUE(holder.GetChild(0)->gameObject().activeSelf());
        }
    }
    EXPECT_GE(arrivals.back(), 3);
}

// Each press flips the field and the button, so the second undoes the first. The message does not
// flip with them and stays up, unlike the prompt for an empty name.
TEST_F(MenuManagerTest, TwoQuickPressesFlipTheControlsTwiceLeavingThemShown) {
    Load();
    menu->inputField->text = "Ada";
    menu->GoButton();
    StepSeconds(0.1);
    menu->GoButton();
    StepSeconds(0.5);
    EXPECT_TRUE(menu->inputField->gameObject().activeSelf());
    EXPECT_TRUE(menu->goButton->activeSelf());
    EXPECT_TRUE(Message().activeSelf());
}

// Uses its own engine with no scene loaded, so Settings and the menu's references are made by
// hand. EnemyHolder is left unset, and the first frame has to create it.
TEST_F(MenuManagerTest, WithoutAHolderOneIsMade) {
    MemoryPrefsStorage memory;
    Engine bare(1, memory);
    bare.CreateGameObject("Settings").AddComponent<Settings>()._settings.staticKeys = {
        kLevelCountKey, "gemCount", "playerName"};
    GameObject& object = bare.CreateGameObject("MenuManager");
    MenuManager& lobby = object.AddComponent<MenuManager>();
    lobby.inputField = &bare.CreateGameObject("Field").AddComponent<InputField>();
    lobby.loadingText = &bare.CreateGameObject("Text").AddComponent<TextMesh>();
    lobby.goButton = &bare.CreateGameObject("go");
    bare.Frame(kFrame);
    ASSERT_TRUE(lobby.EnemyHolder);
    EXPECT_EQ(lobby.EnemyHolder->name, "Enemy Holder");
    EXPECT_EQ(bare.targetFrameRate, 60);
}

}  // namespace
}  // namespace sw
