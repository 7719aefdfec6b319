#include "flow/debug_ui.hpp"

#include "flow/level_manager.hpp"
#include "flow/settings.hpp"
#include "platform/engine.hpp"

namespace sw {

namespace {

constexpr const char* kLevelKey = "levelCount";

}  // namespace

void DebugUI::Start() {
    if (Settings::s == nullptr || !Settings::s->debugMode) {
        gameObject().SetActive(false);
    }
}

void DebugUI::LoadPreviousLevel() {
    const int level = GetLevel();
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
    if (!engine().prefs.HasKey(kLevelKey)) {
        SetLevel(1);
    }
    return engine().prefs.GetInt(kLevelKey, 1);
}

void DebugUI::SetLevel(int level) {
    engine().prefs.SetInt(kLevelKey, level);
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
