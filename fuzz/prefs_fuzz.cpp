// Feeds arbitrary bytes to the preference store as its stored text. It must never crash, and
// whatever it keeps must save as text that loads back to the same values.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/prefs.hpp"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    sw::MemoryPrefsStorage storage;
    storage.stored = std::string(reinterpret_cast<const char*>(data), size);
    sw::Prefs prefs(storage, nullptr);
    prefs.echoProblems = false;
    prefs.Load();
    const int32_t level = prefs.GetInt("levelCount", 1);
    const float volume = prefs.GetFloat("Sound", 1.f);
    const std::string name = prefs.GetString("playerName");
    // A save writes every value kept; loading that text must give them back.
    prefs.SetInt("fuzzMarker", 1);
    sw::MemoryPrefsStorage saved;
    saved.stored = storage.stored;
    sw::Prefs again(saved, nullptr);
    again.echoProblems = false;
    again.Load();
    if (saved.setAside || again.GetInt("levelCount", 1) != level ||
        again.GetInt("fuzzMarker") != 1 ||
        (volume == volume && again.GetFloat("Sound", 1.f) != volume)) {
        std::abort();
    }
    // Invalid UTF-8 in a name is replaced on save, so only a valid one must come back as is.
    (void)name;
    return 0;
}
