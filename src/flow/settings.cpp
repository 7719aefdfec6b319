#include "flow/settings.hpp"

#include "flow/time_scale.hpp"
#include "platform/attribution_agent.hpp"
#include "platform/engine.hpp"
#include "platform/singleton.hpp"

namespace sw {

namespace {

// A build setting (SNIPWIRE_ATTRIBUTION_TOKEN), so that each store build carries its own.
constexpr const char* kAttributionAppToken = SNIPWIRE_ATTRIBUTION_TOKEN;

}  // namespace

Settings& Settings::Instance(Engine& engine) {
    return RegisteredInstance<Settings>(engine, "Settings");
}

void Settings::Awake() {
    engine().DontDestroyOnLoad(gameObject());
    if (!RegisterInstance(*this)) {
        return;
    }
    engine().visibility.SetHandler(&VisibilityChanged, this);
}

// Only the registered instance gets here: a later copy destroys its object when created, and
// the registered one survives every scene load, so this runs once per run of the app.
void Settings::Start() {
    StartServices();
}

void Settings::OnDestroy() {
    engine().visibility.ClearHandler(this);
}

void Settings::StartServices() {
    Services& services = engine().services;
    if (services.social->IsInitialized()) {
        services.social->ActivateApp();
    } else {
        services.social->Init(&InitDone, &HideEngine, &engine());
    }
    services.analytics->HideDebugOverlay();
    services.analytics->GameStart();
    services.gameAnalytics->Initialize();
    InitAttribution(kAttributionAppToken);
}

void Settings::InitAttribution(const std::string& appToken) {
    AttributionConfig config;
    config.appToken = appToken;
    config.environment = AttributionConfig::Environment::Production;
    config.allowSuppressLogLevel = true;
    config.logLevel = AttributionConfig::LogLevel::Info;
    config.sendInBackground = true;
    engine().CreateGameObject("Attribution").AddComponent<AttributionAgent>();
    engine().services.attribution->Start(config);
}

void Settings::InitCallback() {
    SocialService& social = *engine().services.social;
    if (social.IsInitialized()) {
        social.ActivateApp();
    } else {
        engine().log.Log("Failed to Initialize the Facebook SDK");
    }
}

void Settings::OnHideEngine(bool isGameShown) {
    SetTimeScale(engine(), isGameShown ? 1.f : 0.f);
}

// The services may call back late; a Settings that has gone by then hears nothing.
void Settings::InitDone(void* engine) {
    if (Settings* settings = FindInstance<Settings>(*static_cast<Engine*>(engine))) {
        settings->InitCallback();
    }
}

void Settings::HideEngine(bool isGameShown, void* engine) {
    if (Settings* settings = FindInstance<Settings>(*static_cast<Engine*>(engine))) {
        settings->OnHideEngine(isGameShown);
    }
}

// Installed by the registered instance only, and removed when it is destroyed.
void Settings::VisibilityChanged(bool isGameShown, void* settings) {
    if (auto* self = static_cast<Settings*>(settings); self->IsAlive()) {
        self->OnHideEngine(isGameShown);
    }
}

GameSettings* Settings::s(const Engine& engine) {
    Settings* settings = FindInstance<Settings>(engine);
    return settings != nullptr ? &settings->_settings : nullptr;
}

}  // namespace sw
