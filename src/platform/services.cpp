/*
 * Stands in for the outside services on this machine: calls made through the service interfaces
 * become records in one EventLog instead of leaving the process. Services::Local builds the five
 * implementations and returns them owned by the Services value, and callers reach them only
 * through the base classes. They all hold a reference to the same log, so the log must outlive the
 * returned Services. The only other state is the social service's initialized flag.
 */
#include "platform/services.hpp"

#include "platform/event_log.hpp"

namespace sw {

// The names go into the log as written, so whatever reads the records depends on these spellings.
const char* HapticKindName(HapticKind kind) {
    switch (kind) {
        case HapticKind::Medium:
            return "medium";
        case HapticKind::Success:
            return "success";
        case HapticKind::Failure:
            return "failure";
    }
    // Reached only by a value outside the enumerators, such as a cast integer; without it the
    // function would end with no return value.
    return "medium";
}

namespace {

class LocalAnalytics final : public AnalyticsService {
public:
    explicit LocalAnalytics(EventLog& log) : log(log) {}
    void GameStart() override { log.Record("analytics", {{"event", "game_start"}}); }
    void LevelStart(int level, int attempt) override { Report("level_start", level, attempt); }
    void LevelFail(int level, int attempt) override { Report("level_fail", level, attempt); }
    void LevelComplete(int level, int attempt) override {
        Report("level_complete", level, attempt);
    }
    void LevelRestart(int level, int attempt) override { Report("level_restart", level, attempt); }
    void HideDebugOverlay() override {
        log.Record("services", {{"name", "analytics"}, {"call", "hide_debug_overlay"}});
    }

private:
    // Gives the four level events the same fields, so they differ only in the event name.
    void Report(const char* event, int level, int attempt) {
        log.Record("analytics", {{"event", event}, {"level", level}, {"attempt", attempt}});
    }
    EventLog& log;
};

class LocalHaptics final : public HapticsService {
public:
    explicit LocalHaptics(EventLog& log) : log(log) {}

protected:
    // Impulse calls this only while enabled is true, so a dropped impulse leaves no record.
    void Play(HapticKind kind) override { log.Record("haptic", {{"kind", HapticKindName(kind)}}); }

private:
    EventLog& log;
};

class LocalSocial final : public SocialService {
public:
    explicit LocalSocial(EventLog& log) : log(log) {}
    // Finishes before it returns: the handler for hiding is ignored, since no dialog ever covers
    // the game here.
    void Init(InitDone onDone, HideHandler, void* context) override {
        // Set before onDone runs, because the callback may ask IsInitialized() straight away.
        initialized = true;
        log.Record("services", {{"name", "social"}, {"call", "init"}});
        if (onDone != nullptr) {
            onDone(context);
        }
    }
    bool IsInitialized() const override { return initialized; }
    void ActivateApp() override {
        log.Record("services", {{"name", "social"}, {"call", "activate_app"}});
    }

private:
    EventLog& log;
    bool initialized = false;
};

class LocalGameAnalytics final : public GameAnalyticsService {
public:
    explicit LocalGameAnalytics(EventLog& log) : log(log) {}
    void Initialize() override {
        log.Record("services", {{"name", "game_analytics"}, {"call", "initialize"}});
    }

private:
    EventLog& log;
};

class LocalAttribution final : public AttributionService {
public:
    explicit LocalAttribution(EventLog& log) : log(log) {}
    // The token is a credential: the log shows only whether one was given.
    void Start(const AttributionConfig& config) override {
        using Environment = AttributionConfig::Environment;
        // The level is logged as its position in the enum, counted from 0: Info is 2 and Suppress
        // 6, so reordering LogLevel changes the records.
        log.Record("services",
                   {{"name", "attribution"},
                    {"call", "start"},
                    {"token", !config.appToken.empty()},
                    {"environment",
                     config.environment == Environment::Production ? "production" : "sandbox"},
                    {"allowSuppressLogLevel", config.allowSuppressLogLevel},
                    {"logLevel", static_cast<int>(config.logLevel)},
                    {"sendInBackground", config.sendInBackground}});
    }

private:
    EventLog& log;
};

}  // namespace

Services Services::Local(EventLog& log) {
    Services services;
    services.analytics = std::make_unique<LocalAnalytics>(log);
    services.haptics = std::make_unique<LocalHaptics>(log);
    services.social = std::make_unique<LocalSocial>(log);
    services.gameAnalytics = std::make_unique<LocalGameAnalytics>(log);
    services.attribution = std::make_unique<LocalAttribution>(log);
    return services;
}

}  // namespace sw
