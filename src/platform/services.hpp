#pragma once

#include <memory>
#include <string>
#include <string_view>

namespace sw {

class EventLog;

// The outside services the game reports to. Each is an interface with a local implementation
// that records what it is asked to do in the event log; a store build plugs in real SDKs.

class AnalyticsService {
public:
    virtual ~AnalyticsService() = default;
    virtual void GameStart() = 0;
    virtual void LevelStart(int level, int attempt) = 0;
    virtual void LevelFail(int level, int attempt) = 0;
    virtual void LevelComplete(int level, int attempt) = 0;
    virtual void LevelRestart(int level, int attempt) = 0;
    // The SDK's own debug overlay, which a player must never see.
    virtual void HideDebugOverlay() = 0;
};

enum class HapticKind { Medium, Success, Failure };
const char* HapticKindName(HapticKind kind);

// Impulses are dropped while the app-wide switch is off.
class HapticsService {
public:
    virtual ~HapticsService() = default;
    void Impulse(HapticKind kind) {
        if (enabled) {
            Play(kind);
        }
    }
    bool enabled = true;

protected:
    virtual void Play(HapticKind kind) = 0;
};

class SocialService {
public:
    virtual ~SocialService() = default;
    using InitDone = void (*)(void* context);
    // While the service covers the game (a dialog of its own) it calls onHide with false, and
    // with true once the game shows again.
    using HideHandler = void (*)(bool isGameShown, void* context);
    // Calls onDone when it has tried; IsInitialized() then tells whether that worked.
    virtual void Init(InitDone onDone, HideHandler onHide, void* context) = 0;
    virtual bool IsInitialized() const = 0;
    virtual void ActivateApp() = 0;
};

class GameAnalyticsService {
public:
    virtual ~GameAnalyticsService() = default;
    virtual void Initialize() = 0;
};

struct AttributionConfig {
    enum class Environment { Sandbox, Production };
    enum class LogLevel { Verbose, Debug, Info, Warn, Error, Assert, Suppress };

    std::string appToken;
    Environment environment = Environment::Sandbox;
    bool allowSuppressLogLevel = false;
    LogLevel logLevel = LogLevel::Info;
    bool sendInBackground = false;
};

class AttributionService {
public:
    virtual ~AttributionService() = default;
    virtual void Start(const AttributionConfig& config) = 0;
};

struct Services {
    std::unique_ptr<AnalyticsService> analytics;
    std::unique_ptr<HapticsService> haptics;
    std::unique_ptr<SocialService> social;
    std::unique_ptr<GameAnalyticsService> gameAnalytics;
    std::unique_ptr<AttributionService> attribution;

    // Local implementations that write to the given log.
    static Services Local(EventLog& log);
};

}  // namespace sw
