#include <cstdio>
#include <memory>
#include <optional>

#include "app/autoplayer.hpp"
#include "app/level_watcher.hpp"
#include "app/monkey_player.hpp"
#include "app/options.hpp"
#include "backend/headless/headless_runner.hpp"
#include "content/scenes.hpp"
#if SNIPWIRE_DESKTOP
#include "backend/desktop/desktop_runner.hpp"
#endif

namespace {

std::unique_ptr<sw::InputDriver> MakePlayer(const sw::Options& options) {
    if (options.monkey) {
        return std::make_unique<sw::MonkeyPlayer>(options.seed.value_or(0));
    }
    if (options.autoplay == sw::Options::Autoplay::Off) {
        return nullptr;
    }
    return std::make_unique<sw::Autoplayer>(options.autoplay == sw::Options::Autoplay::Lose);
}

// A player's window opens the lobby until a name is stored; a run that a script or the built-in
// player plays starts in the game, as a headless one does, unless --scene says otherwise.
sw::SceneChoice WindowFirstScene(const sw::Options& options) {
    if (options.scene) {
        return *options.scene;
    }
    const bool byHand = options.autoplay == sw::Options::Autoplay::Off && options.inputPath.empty();
    return byHand ? sw::SceneChoice(&sw::content::FirstScene)
                  : sw::SceneChoice(sw::content::kGameplayScene);
}

void PrintSummary(const sw::LevelWatcher& watcher, const sw::RunSummary& summary) {
    std::fprintf(stderr, "snipwire: %d of %d levels won in %.1f s of game time (seed %llu)\n",
                 watcher.won, watcher.ended, summary.gameSeconds,
                 static_cast<unsigned long long>(summary.seed));
}

// In a window when there is a display; without one (or without the desktop backend) the game
// is the built-in player, headless, told in a summary.
std::optional<int> RunInWindow(const sw::Options& options) {
#if SNIPWIRE_DESKTOP
    const std::unique_ptr<sw::InputDriver> player = MakePlayer(options);
    sw::LevelWatcher watcher(options.levels, true);
    const std::optional<sw::RunSummary> summary = sw::RunWindowed(
        options, sw::content::BuildList(), WindowFirstScene(options), player.get(), &watcher);
    if (summary) {
        if (summary->exitCode == 0) {
            PrintSummary(watcher, *summary);
        }
        return summary->exitCode;
    }
#else
    std::fputs("snipwire: built without a window\n", stderr);
#endif
    if (options.window || !options.screenshots.empty()) {
        return 1;
    }
    return std::nullopt;
}

}  // namespace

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
    sw::Options options = parsed.options;
    // The random player and the game share the seed, so that one number repeats the run.
    if (options.monkey && !options.seed) {
        options.seed = sw::ChooseSeed(options);
    }
    const bool demo = !options.headless;
    if (demo) {
        if (const std::optional<int> exitCode = RunInWindow(options)) {
            return *exitCode;
        }
        if (options.autoplay == sw::Options::Autoplay::Off && options.inputPath.empty() &&
            !options.monkey) {
            options.autoplay = sw::Options::Autoplay::Win;
        }
    }
    const std::unique_ptr<sw::InputDriver> player = MakePlayer(options);
    sw::LevelWatcher watcher(options.levels, demo);
    const sw::RunSummary summary = sw::RunHeadless(
        options, sw::content::BuildList(), options.scene.value_or(sw::content::kGameplayScene),
        player.get(), &watcher);
    if (summary.exitCode == 0 && demo) {
        PrintSummary(watcher, summary);
    }
    return summary.exitCode;
}
