/*
 * Keeps one process-wide handler that reports a failed assertion before the program aborts.
 */
#include "platform/assert.hpp"

#include <cstdio>
#include <cstdlib>

namespace sw {

namespace {

void DefaultHandler(const char* expression, const char* file, int line) {
    std::fprintf(stderr, "%s:%d: assertion failed: %s\n", file, line, expression);
}

AssertHandler currentHandler = &DefaultHandler;

}  // namespace

void SetAssertHandler(AssertHandler handler) {
    // Null brings back the stderr handler, so AssertFailed can call currentHandler without a test.
    currentHandler = handler != nullptr ? handler : &DefaultHandler;
}

void AssertFailed(const char* expression, const char* file, int line) {
    currentHandler(expression, file, line);
    std::abort();
}

}  // namespace sw
