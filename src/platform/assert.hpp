#pragma once

namespace sw {

// Programmer errors only: bad content or bad input is logged and handled, never asserted.
using AssertHandler = void (*)(const char* expression, const char* file, int line);
void SetAssertHandler(AssertHandler handler);
[[noreturn]] void AssertFailed(const char* expression, const char* file, int line);

}  // namespace sw

#define SW_ASSERT(expression) \
    ((expression) ? static_cast<void>(0) : ::sw::AssertFailed(#expression, __FILE__, __LINE__))

// Checks that cost a test on a hot path (every handle use): on in debug builds, gone in release.
#ifdef NDEBUG
#define SW_DEBUG_ASSERT(expression) static_cast<void>(0)
#else
#define SW_DEBUG_ASSERT(expression) SW_ASSERT(expression)
#endif
