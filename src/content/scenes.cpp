/*
 * Lists the game's scenes with the functions that build them, and picks the one to start in. The
 * gameplay scene is made entirely in code, step by step, and later steps look up objects that
 * earlier ones created, by type or by name.
 */
#include "content/scenes.hpp"

#include "bomb/danger_ui.hpp"
#include "content/character_model.hpp"
#include "content/game_settings_asset.hpp"
#include "content/hand_cursor.hpp"
#include "content/hud.hpp"
#include "content/lobby.hpp"
#include "content/player_options.hpp"
#include "content/runner_rig.hpp"
#include "content/screens.hpp"
#include "content/sound.hpp"
#include "content/track_templates.hpp"
#include "flow/debug_ui.hpp"
#include "flow/level_manager.hpp"
#include "flow/settings.hpp"
#include "flow/tutorial_manager.hpp"
#include "platform/assert.hpp"
#include "platform/button.hpp"
#include "platform/engine.hpp"
#include "runner/model_driver.hpp"
#include "track/spawner.hpp"

namespace sw::content {

namespace {

// Obstacles per level from level 2 on.
constexpr int kObstaclesPerLevel = 1;
// The first item stands this far ahead of the runner's start; the level end this far beyond
// the last item's distance.
constexpr float kInitialZOffset = 12.f;
constexpr float kLevelEndZOffset = 10.f;

void AddSpawner(Engine& engine, LevelManager& levelManager) {
    const TrackTemplates& templates = GetTrackTemplates(engine);
    GameObject& object = engine.CreateGameObject("Spawner", &levelManager.transform());
    Spawner& spawner = object.AddComponent<Spawner>();
    // One entry per kind of item: its type, the template to clone and its distance on the track.
    // The last two fields start out empty.
    spawner.spawnObjectTypes = {
        {ItemType::gate, templates.gateRow, kGateRowDistance, {}, {}},
        {ItemType::collectible, templates.collectibleSet, kCollectibleSetDistance, {}, {}},
        {ItemType::obstacle, templates.obstacle, kObstacleDistance, {}, {}},
    };
    spawner.levelEndTemplate = templates.levelEnd;
    spawner.noOfObstacles = kObstaclesPerLevel;
    spawner.initialZOffset = kInitialZOffset;
    spawner.levelEndZOffset = kLevelEndZOffset;
    // The manager gets the spawner only now, with its templates and offsets already set.
    levelManager.spawner = &spawner;
}

void AddDebugPanel(Engine& engine, Transform& canvas) {
    GameObject& panel = engine.CreateGameObject("DebugPanel", &canvas);
    DebugUI& debug = panel.AddComponent<DebugUI>();
    // These buttons get no rectangle, image or caption here, only a name and a listener.
    engine.CreateGameObject("DebugPrevious", &panel.transform())
        .AddComponent<Button>()
        .AddListener(debug, "LoadPreviousLevel");
    engine.CreateGameObject("DebugNext", &panel.transform())
        .AddComponent<Button>()
        .AddListener(debug, "LoadNextLevel");
}

// Creation order matters: Settings first so the asset is there for everyone, then the level
// manager, before anything that reaches for LevelManager::Instance(engine()) when it is created.
void BuildGameplay(Engine& engine) {
    AddSettings(engine);
    LevelManager& levelManager =
        engine.CreateGameObject("LevelManager").AddComponent<LevelManager>();
    AddSpawner(engine, levelManager);
    BuildRunnerRig(engine);
    engine.CreateGameObject("TutorialManager").AddComponent<TutorialManager>();
    GameObject& canvas = engine.CreateGameObject("Canvas");
    BuildHud(engine, canvas.transform());
    // Links the runner's model to the danger display on the canvas, so it must follow the steps
    // that build the two. The driver is used without a check and has to exist by now.
    engine.FindObjectOfType<ModelDriver>()->dangerUI = engine.FindObjectOfType<DangerUI>();
    AddDebugPanel(engine, canvas.transform());
    BuildScreens(engine, canvas, levelManager);
    // The settings panel is found by its name under the canvas, so the screens must be built
    // first, and renaming the panel there means changing this line.
    BuildPlayerOptions(engine, *canvas.transform().Find("SettingsPanel"));
    BuildSound(engine);
    BuildCrown(engine);
    BuildHandCursor(engine);
    BuildLighting(engine);
}

}  // namespace

std::vector<SceneEntry> BuildList() {
    std::vector<SceneEntry> scenes{{"Lobby", &BuildLobby}, {"Gameplay", &BuildGameplay}};
    // Catches a scene added to the list without raising the count, or the reverse. It compares
    // only the number, so two entries in the wrong order would pass.
    SW_ASSERT(scenes.size() == kSceneCount);
    return scenes;
}

// A player with no saved name starts in the lobby; one with a name goes straight to the game.
int FirstScene(const Prefs& prefs) {
    return prefs.GetString(kPlayerNameKey).empty() ? kLobbyScene : kGameplayScene;
}

}  // namespace sw::content
