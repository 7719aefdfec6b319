/*
 * Passes visibility reports to a single handler; setting another replaces it.
 */
#include "platform/app_visibility.hpp"

namespace sw {

void AppVisibility::SetHandler(Handler newHandler, void* context) {
    handler = newHandler;
    handlerContext = context;
}

void AppVisibility::ClearHandler(const void* context) {
    // Only the current handler's context can clear it, so a duplicate being destroyed leaves the
    // registered one in place.
    if (handlerContext == context) {
        handler = nullptr;
        handlerContext = nullptr;
    }
}

void AppVisibility::Report(bool isShown) {
    shown = isShown;
    if (handler != nullptr) {
        handler(isShown, handlerContext);
    }
}

}  // namespace sw
