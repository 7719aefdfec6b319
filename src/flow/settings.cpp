#include "flow/settings.hpp"

#include "platform/engine.hpp"
#include "platform/singleton.hpp"

namespace sw {

GameSettings* Settings::s = nullptr;
Ref<Settings> Settings::instance;

Settings& Settings::Instance() {
    return InstanceOrCreate(instance, "Settings");
}

void Settings::Awake() {
    engine().DontDestroyOnLoad(gameObject());
    if (!RegisterInstance(instance, *this)) {
        return;
    }
    if (s == nullptr) {
        s = &_settings;
    }
}

void Settings::OnDestroy() {
    // The asset lives in this component; nobody may read it once the component is gone.
    if (s == &_settings) {
        s = nullptr;
    }
}

}  // namespace sw
