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

Settings::~Settings() {
    // The asset lives in this component; nobody may read it once the component is gone. Here
    // rather than in OnDestroy: a dying engine frees its objects without running their hooks.
    if (s == &_settings) {
        s = nullptr;
    }
}

}  // namespace sw
