// The browser build's game, headless under node, so that CI can compare its event log with
// the native build's for the same seed and input:
//   node --no-experimental-fetch snipwire_node.js QUERY PREFS EVENTS [INPUT]
// QUERY takes the page's options (seed=5&autoplay=1&levels=20&seconds=600); PREFS is the
// preference file, EVENTS the event log to write, INPUT an input script to play.
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "app/autoplayer.hpp"
#include "app/level_watcher.hpp"
#include "backend/headless/headless_runner.hpp"
#include "backend/web/url_options.hpp"
#include "content/scenes.hpp"

int main(int argc, char** argv) {
    if (argc < 4 || argc > 5) {
        std::fputs("usage: snipwire_node.js QUERY PREFS EVENTS [INPUT]\n", stderr);
        return 2;
    }
    std::vector<std::string> problems;
    sw::UrlOptions options = sw::ParseUrlOptions(argv[1], problems);
    for (const std::string& problem : problems) {
        std::fprintf(stderr, "%s\n", problem.c_str());
    }
    if (options.level > 0) {
        // The stored level comes from PREFS here, as it does in the native build.
        std::fputs("snipwire: level= is a page option; give the level in PREFS\n", stderr);
        return 2;
    }
    if (!problems.empty()) {
        return 2;
    }
    sw::Options& run = options.run;
    run.headless = true;
    run.prefsPath = argv[2];
    run.eventsPath = argv[3];
    if (argc == 5) {
        run.inputPath = argv[4];
    }
    std::unique_ptr<sw::Autoplayer> player;
    if (run.autoplay != sw::Options::Autoplay::Off) {
        player = std::make_unique<sw::Autoplayer>(run.autoplay == sw::Options::Autoplay::Lose);
    }
    sw::LevelWatcher watcher(run.levels, false);
    const sw::RunSummary summary = sw::RunHeadless(
        run, sw::content::BuildList(), sw::content::kGameplayScene, player.get(), &watcher);
    std::fprintf(stderr, "snipwire: %lld frames, %.1f s of game time\n",
                 static_cast<long long>(summary.frames), summary.gameSeconds);
    return summary.exitCode;
}
