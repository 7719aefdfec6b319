/*
 * Writes the time scale only when it differs, so setting 1 over 1 leaves no record.
 */
#include "flow/time_scale.hpp"

#include "platform/engine.hpp"

namespace sw {

void SetTimeScale(Engine& engine, float value) {
    if (engine.time.timeScale == value) {
        return;
    }
    engine.time.timeScale = value;
    engine.log.Record("timescale", {{"value", value}});
}

}  // namespace sw
