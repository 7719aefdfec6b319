/*
 * Reports a manager missing when asked for: a log line under NDEBUG, otherwise stderr and a failed
 * assertion.
 */
#include "platform/singleton.hpp"

#include <cstdio>
#include <string>

#include "platform/engine.hpp"

namespace sw::detail {

void ReportMissingInstance(Engine& engine, std::string_view objectName) {
#ifdef NDEBUG
    engine.log.Log("No " + std::string(objectName) + " was made before it was asked for");
#else
    static_cast<void>(engine);
    // The view need not end in a null, so its length is passed.
    std::fprintf(stderr, "No %.*s was made before it was asked for\n",
                 static_cast<int>(objectName.size()), objectName.data());
    AssertFailed("a registered instance", __FILE__, __LINE__);
#endif
}

}  // namespace sw::detail
