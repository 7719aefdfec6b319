/*
 * Opens the flags once: the Passed state, set after the loop, turns later calls into no-ops.
 */
#include "track/checkpoint.hpp"

#include "track/flag.hpp"

namespace sw {

void Checkpoint::Open(bool withPerfectWord) {
    if (state == State::Passed) {
        return;
    }
    for (const Ref<Flag>& flag : flags) {
        if (flag) {
            flag->Open(withPerfectWord);
        }
    }
    state = State::Passed;
}

}  // namespace sw
