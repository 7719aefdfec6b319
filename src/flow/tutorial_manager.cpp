/*
 * Keeps each tutorial flag as an integer preference, 1 or 0, so it outlives this object and the
 * scene.
 */
#include "flow/tutorial_manager.hpp"

#include "flow/level_manager.hpp"
#include "platform/engine.hpp"

namespace sw {

void TutorialManager::Awake() {
    // The level manager must already be registered when this wakes.
    LevelManager::Instance(engine()).tutorialManager = this;
}

bool TutorialManager::GetKeyStoreBool(const std::string& key) const {
    // A key never written reads as false, the same as a stored 0.
    return engine().prefs.HasKey(key) && engine().prefs.GetInt(key) != 0;
}

void TutorialManager::SetKeyStoreBool(const std::string& key, bool value) {
    engine().prefs.SetInt(key, value ? 1 : 0);
}

std::span<const Component::Method> TutorialManager::Methods() const {
    static const Method methods[] = {
        SW_METHOD(TutorialManager, ShownLevelEndDefuseTutorial),
        SW_METHOD(TutorialManager, ShownGateCuttingTutorial),
    };
    return methods;
}

}  // namespace sw
