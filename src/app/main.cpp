#include <cstdio>

#include "app/options.hpp"
#include "backend/headless/headless_runner.hpp"
#include "content/scenes.hpp"

int main(int argc, char** argv) {
    const sw::ParsedOptions parsed = sw::ParseOptions(argc, argv);
    if (parsed.exitCode == 0) {
        std::fputs(parsed.message.c_str(), stdout);
        return 0;
    }
    if (parsed.exitCode > 0) {
        std::fprintf(stderr, "%s\n", parsed.message.c_str());
        return parsed.exitCode;
    }
    const sw::Options& options = parsed.options;
    const sw::RunSummary summary =
        sw::RunHeadless(options, sw::content::BuildList(), sw::content::FirstScene());
    if (summary.exitCode == 0 && !options.headless) {
        std::fprintf(stderr, "snipwire: played %lld frames, %.1f s of game time (seed %llu)\n",
                     static_cast<long long>(summary.frames), summary.gameSeconds,
                     static_cast<unsigned long long>(summary.seed));
    }
    return summary.exitCode;
}
