/*
 * Steps the level number held in the preferences and reloads the active scene, so the number must
 * be stored before the reload for the fresh scene to read it.
 */
#include "flow/debug_ui.hpp"

#include "flow/level_manager.hpp"
#include "flow/settings.hpp"
#include "platform/engine.hpp"

namespace sw {

void DebugUI::Start() {
    // With no Settings registered yet there is no asset to ask, and the menu hides as well.
    if (Settings::s(engine()) == nullptr || !Settings::s(engine())->debugMode) {
        gameObject().SetActive(false);
    }
}

void DebugUI::LoadPreviousLevel() {
    const int level = GetLevel();
    // Level 1 is the floor: pressing previous there keeps the number and only reloads.
    if (level >= 2) {
        SetLevel(level - 1);
    }
    ReloadScene();
}

void DebugUI::LoadNextLevel() {
    SetLevel(NextLevelNumber(GetLevel()));
    ReloadScene();
}

int DebugUI::GetLevel() {
    if (!engine().prefs.HasKey(kLevelCountKey)) {
        SetLevel(1);
    }
    return engine().prefs.GetInt(kLevelCountKey, 1);
}

void DebugUI::SetLevel(int level) {
    engine().prefs.SetInt(kLevelCountKey, level);
}

void DebugUI::ReloadScene() {
    engine().ReloadActiveScene();
}

std::span<const Component::Method> DebugUI::Methods() const {
    static const Method methods[] = {
        SW_METHOD(DebugUI, LoadPreviousLevel),
        SW_METHOD(DebugUI, LoadNextLevel),
    };
    return methods;
}

}  // namespace sw
