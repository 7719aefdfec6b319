#include "backend/common/app_visibility.hpp"

namespace sw {

void SetAppVisible(Engine& engine, bool visible) {
    engine.visibility.Report(visible);
}

}  // namespace sw
