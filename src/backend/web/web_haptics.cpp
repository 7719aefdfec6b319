#include "backend/web/web_haptics.hpp"

#include <emscripten/emscripten.h>

namespace sw {
namespace {

// A pattern in milliseconds, buzz and pause in turn, as a comma-separated list.
// clang-format off
EM_JS(void, Vibrate, (const char* pattern), {
    if (typeof navigator !== "undefined" && navigator.vibrate) {
        navigator.vibrate(UTF8ToString(pattern).split(",").map(Number));
    }
});
// clang-format on

// A medium tap is one short buzz; success two light ones; failure a longer, heavier shake.
const char* PatternFor(HapticKind kind) {
    switch (kind) {
        case HapticKind::Medium:
            return "25";
        case HapticKind::Success:
            return "20,60,20";
        case HapticKind::Failure:
            return "60,40,60,40,90";
    }
    return "25";
}

}  // namespace

void WebHaptics::Play(HapticKind kind) {
    log.Record("haptic", {{"kind", HapticKindName(kind)}});
    Vibrate(PatternFor(kind));
}

}  // namespace sw
