#include "flow/game_manager.hpp"

#include "flow/game_settings.hpp"
#include "flow/time_scale.hpp"
#include "platform/engine.hpp"
#include "platform/singleton.hpp"

namespace sw {

GameManager& GameManager::Instance(Engine& engine) {
    return RegisteredInstance<GameManager>(engine, "GameManager");
}

void GameManager::Awake() {
    // A doomed duplicate still goes on with the rest of its creation step.
    if (RegisterInstance(*this)) {
        engine().DontDestroyOnLoad(gameObject());
    }
    engine().targetFrameRate = 60;
    if (!engine().prefs.HasKey(kLevelCountKey)) {
        engine().prefs.SetInt(kLevelCountKey, 1);
    }
    GetCurrentLevel();
    LoadCurrentLevel();
}

void GameManager::Update() {
    if (load) {
        engine().prefs.SetInt(kLevelCountKey, currentLevel);
        LoadCurrentLevel();
        load = false;
    }
}

void GameManager::GetCurrentLevel() {
    currentLevel = engine().prefs.GetInt(kLevelCountKey, 1);
}

void GameManager::LoadCurrentLevel() {
    Engine& e = engine();
    const int sceneCount = e.sceneCount();
    // Past the built scenes, any but the first two and the last is drawn.
    e.LoadScene(currentLevel < sceneCount ? currentLevel : e.random.Range(2, sceneCount - 1));
}

void GameManager::OnHideEngine(bool isGameShown) {
    SetTimeScale(engine(), isGameShown ? 1.f : 0.f);
}

std::span<const Component::Method> GameManager::Methods() const {
    static const Method methods[] = {
        SW_METHOD(GameManager, GetCurrentLevel),
        SW_METHOD(GameManager, LoadCurrentLevel),
    };
    return methods;
}

}  // namespace sw
