#include "backend/common/app_visibility.hpp"

namespace sw {

void SetAppVisible(Engine& engine, bool visible) {
    engine.time.timeScale = visible ? 1.f : 0.f;
}

}  // namespace sw
