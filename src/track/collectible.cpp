#include "track/collectible.hpp"

#include <cstdio>
#include <string>

#include "flow/settings.hpp"
#include "platform/engine.hpp"
#include "ui/sound_manager.hpp"

namespace sw {

namespace {

// A plain decimal without trailing zeros ("3", "2.5", "-1"), never an exponent form.
std::string PlainNumber(float value) {
    char text[64];
    std::snprintf(text, sizeof text, "%.6f", static_cast<double>(value));
    std::string shown = text;
    shown.erase(shown.find_last_not_of('0') + 1);
    if (shown.back() == '.') {
        shown.pop_back();
    }
    // Values that round to zero keep no sign.
    return shown == "-0" ? "0" : shown;
}

}  // namespace

void Collectible::Start() {
    Random& random = engine().random;
    // A replay (a lost layout placed again) draws from four, so fewer pickups take time away.
    const int draw = random.Range(0, Settings::Instance(engine()).shouldLoadPreviousSetup ? 4 : 2);
    if (isRandom) {
        timeValue = static_cast<float>(draw != 0 ? random.Range(1, 5) : -random.Range(1, 3));
    }
    Initialize();
}

void Collectible::Initialize() {
    const bool positive = timeValue > 0.f;
    const glm::vec4 color =
        positive ? Settings::s(engine())->positiveColor : Settings::s(engine())->negativeColor;
    for (const Ref<MeshRenderer>& renderer : modelMeshRenderers) {
        if (renderer && !renderer->materials.empty()) {
            renderer->material().color = color;
        }
    }
    if (timeValueText3D) {
        const std::string number = PlainNumber(timeValue);
        timeValueText3D->SetText(positive ? "+" + number : number);
    }
}

bool Collectible::Collect() {
    if (isCollected) {
        return false;
    }
    if (SoundManager* sound = SoundManager::Instance(engine())) {
        sound->Collect();
    }
    isCollected = true;
    Engine& e = engine();
    e.tweens.Scale(transform(), 0.f, 0.35f).SetEase(Ease::OutBounce);
    e.services.haptics->Impulse(HapticKind::Medium);
    e.log.Record("pickup", {{"value", timeValue}});
    return true;
}

}  // namespace sw
