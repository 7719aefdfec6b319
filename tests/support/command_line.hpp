#pragma once

#include <vector>

#include "app/options.hpp"

namespace sw::support {

// The command line's options parsed as the program would get them, after its own name.
inline ParsedOptions ParseArgs(std::vector<const char*> args) {
    args.insert(args.begin(), "snipwire");
    return ParseOptions(static_cast<int>(args.size()), args.data());
}

}  // namespace sw::support
