/*
 * Keeps four things in step at each change: isHapticOn, the stored preference, the two icons and
 * the haptics service's flag. Start applies only a stored 0; otherwise it touches none of them, so
 * the authored icons and the service's current flag stand until a toggle.
 */
#include "ui/haptic_manager.hpp"

#include "platform/engine.hpp"

namespace sw {

namespace {

constexpr const char* kHapticKey = "Haptic";

}  // namespace

void HapticManager::Start() {
    const Prefs& prefs = engine().prefs;
    // A float or a string under the key is not an int 0, so it reads as on.
    if (prefs.HasKey(kHapticKey) && prefs.GetInt(kHapticKey, 1) == 0) {
        TurnOffHaptic();
    }
}

void HapticManager::ToggleHaptic() {
    if (isHapticOn) {
        TurnOffHaptic();
    } else {
        TurnOnHaptic();
    }
}

void HapticManager::TurnOffHaptic() {
    isHapticOn = false;
    engine().prefs.SetInt(kHapticKey, 0);
    Show(false);
    engine().services.haptics->enabled = false;
}

void HapticManager::TurnOnHaptic() {
    isHapticOn = true;
    engine().prefs.SetInt(kHapticKey, 1);
    Show(true);
    engine().services.haptics->enabled = true;
}

// Exactly one of the two icons is switched on by each call.
void HapticManager::Show(bool on) {
    hapticOffImage->gameObject().SetActive(!on);
    hapticOnImage->gameObject().SetActive(on);
}

std::span<const Component::Method> HapticManager::Methods() const {
    static const Method methods[] = {SW_METHOD(HapticManager, ToggleHaptic)};
    return methods;
}

}  // namespace sw
