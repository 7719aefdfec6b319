// Feeds arbitrary text to the input-script parser. It must never crash; a script it accepts
// has times that never go backwards, and an error is one line with no control bytes.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "backend/headless/input_script.hpp"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    sw::InputScript script;
    std::string error;
    if (sw::ParseInputScript(text, "fuzz.txt", script, error)) {
        double last = 0.0;
        for (const sw::ScriptEvent& event : script.events) {
            if (!(event.time >= last)) {
                std::abort();
            }
            last = event.time;
        }
        return 0;
    }
    for (const unsigned char c : error) {
        if (c < 0x20 || c >= 0x7f) {
            std::abort();
        }
    }
    // "fuzz.txt:LINE: " and a reason quoting at most two words of 40 bytes, each shown in at
    // most 4 characters and "...".
    if (error.size() > 400) {
        std::abort();
    }
    return 0;
}
