/*
 * Keeps the two pictures in step with the sound manager, which holds the real state; this button
 * stores none of its own and asks again after each toggle.
 */
#include "ui/sound_button_controller.hpp"

#include "platform/game_object.hpp"
#include "ui/sound_manager.hpp"

namespace sw {

namespace {

// With no manager in the scene the sound counts as on, so the on picture shows and a toggle
// changes nothing.
bool SoundOn(const Engine& engine) {
    const SoundManager* manager = SoundManager::Instance(engine);
    return manager == nullptr || manager->IsSoundOn();
}

}  // namespace

void SoundButtonController::Start() {
    SetImage();
}

void SoundButtonController::SetImage() {
    const bool on = SoundOn(engine());
    if (soundOnImage) {
        soundOnImage->gameObject().SetActive(on);
    }
    if (soundOffImage) {
        soundOffImage->gameObject().SetActive(!on);
    }
}

void SoundButtonController::ToggleSound() {
    if (SoundManager* manager = SoundManager::Instance(engine())) {
        manager->SetSound(!manager->IsSoundOn());
    }
    SetImage();
}

std::span<const Component::Method> SoundButtonController::Methods() const {
    static const Method methods[] = {SW_METHOD(SoundButtonController, ToggleSound)};
    return methods;
}

}  // namespace sw
