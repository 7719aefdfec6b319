// Splits arbitrary bytes at NUL into a command line and parses it. It must never crash; a
// refusal is one line, and accepted values are within their documented bounds.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/options.hpp"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<std::string> words{"snipwire"};
    std::string word;
    for (size_t i = 0; i < size; ++i) {
        if (data[i] == 0) {
            words.push_back(word);
            word.clear();
        } else {
            word.push_back(static_cast<char>(data[i]));
        }
    }
    words.push_back(word);
    std::vector<const char*> argv;
    for (const std::string& w : words) {
        argv.push_back(w.c_str());
    }
    const sw::ParsedOptions parsed = sw::ParseOptions(static_cast<int>(argv.size()), argv.data());
    if (parsed.exitCode == 2 && parsed.message.find('\n') != std::string::npos) {
        std::abort();
    }
    if (parsed.exitCode == -1) {
        const sw::Options& o = parsed.options;
        if (o.fps < 1 || o.fps > 1000 || !(o.seconds > 0 && o.seconds <= 1e6) ||
            o.screenWidth < 1 || o.screenHeight < 1 || o.levels < 0) {
            std::abort();
        }
    }
    return 0;
}
