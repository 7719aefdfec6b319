/*
 * Numbers state types from 0, atomically, so concurrent callers get different indices.
 */
#include "platform/state_store.hpp"

#include <atomic>

namespace sw::detail {

size_t NextStateIndex() {
    static std::atomic<size_t> next{0};
    return next++;
}

}  // namespace sw::detail
