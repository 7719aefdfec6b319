#pragma once

#include "platform/event_log.hpp"
#include "platform/services.hpp"

namespace sw {

// Haptic impulses through the browser's Vibration API where it has one (phones' browsers
// mostly; the rest ignore it), recorded in the event log as the local service records them.
// The haptics switch is honoured by HapticsService::Impulse before any of this runs.
class WebHaptics final : public HapticsService {
public:
    explicit WebHaptics(EventLog& log) : log(log) {}

protected:
    void Play(HapticKind kind) override;

private:
    EventLog& log;
};

}  // namespace sw
