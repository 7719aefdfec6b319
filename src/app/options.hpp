#pragma once

#include <string>

#include "backend/common/run_options.hpp"

namespace sw {

struct ParsedOptions {
    Options options;
    // -1: run with options. 0: print message (the help) to stdout and exit 0.
    // 2: print message (one line naming the bad argument) to stderr and exit 2.
    int exitCode = -1;
    std::string message;
};

ParsedOptions ParseOptions(int argc, const char* const* argv);

}  // namespace sw
