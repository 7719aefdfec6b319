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
    // Reports the outcome through onDone; true when the service is ready.
    virtual void Init(void (*onDone)(bool initialized, void* context), void* context) = 0;
    virtual bool IsInitialized() const = 0;
    virtual void ActivateApp() = 0;
};

class GameAnalyticsService {
public:
    virtual ~GameAnalyticsService() = default;
    virtual void Initialize() = 0;
};

class AttributionService {
public:
    virtual ~AttributionService() = default;
    virtual void Start(std::string_view appToken, bool sandbox) = 0;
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
