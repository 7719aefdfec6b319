/*
 * Passes a visibility change straight to the engine, keeping no state.
 */
#include "backend/common/app_visibility.hpp"

#include "platform/engine.hpp"

namespace sw {

void SetAppVisible(Engine& engine, bool visible) {
    engine.visibility.Report(visible);
}

}  // namespace sw
