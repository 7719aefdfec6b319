#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "backend/common/run_options.hpp"

namespace sw {

// What a page's address asks of a run: ?seed=N, ?autoplay=1 (or lose), ?level=N to start at a
// level (a shared challenge), and for headless runs levels=N and seconds=S.
struct UrlOptions {
    Options run;
    int level = 0;  // 0: the stored level
};

// Reads "a=1&b=2" (with or without the leading '?'). A bad or unknown option is left out, and
// a line naming it goes to problems; the rest still apply.
UrlOptions ParseUrlOptions(std::string_view query, std::vector<std::string>& problems);

}  // namespace sw
