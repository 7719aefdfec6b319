/*
 * Turns the command line into a checked Options, or into a message with an exit code. CLI11 splits
 * the arguments: flags and paths land in Options directly, while the other values wait as text in
 * RawValues. After a successful parse the checks look first for missing and repeated values, then
 * for bad values and options that clash. The first failure ends the checks, and its non-empty
 * message is what makes ParseOptions set exit code 2.
 */
#include "app/options.hpp"

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <CLI/CLI.hpp>

#include "backend/common/number_text.hpp"
#include "content/scenes.hpp"
#include "platform/printable.hpp"

namespace sw {
namespace {

constexpr int kMaxFps = 1000;
constexpr int kMaxScreenSide = 16384;
// Bounds both --seconds and the time of a --screenshot; the limit itself is accepted in both.
constexpr int kMaxSeconds = 1000000;
constexpr int kMaxLevels = 1000000;

// Values arrive as text and are checked here, so that a bad, missing or repeated one gets a
// message in the game's words rather than CLI11's.
struct RawValues {
    std::string seed;
    std::string fps;
    std::string screen;
    std::string seconds;
    std::string autoplay;
    std::string levels;
    std::string scene;
    std::vector<std::string> screenshots;
};

// "1080x1920" splits at the first 'x' into 1080 and 1920. On false, width may already hold a new
// value, so the pair must not be used.
bool ParseScreen(std::string_view text, int& width, int& height) {
    size_t cross = text.find('x');
    return cross != std::string_view::npos &&
           ParseIntIn(text.substr(0, cross), 1, kMaxScreenSide, width) &&
           ParseIntIn(text.substr(cross + 1), 1, kMaxScreenSide, height);
}

// "T:PATH": a game time from 0 on, and a path; the path may hold colons of its own.
bool ParseScreenshot(std::string_view text, ScreenshotRequest& out) {
    // Only the first colon separates: "2.5:out/a:b.png" gives the time 2.5 and the path
    // "out/a:b.png".
    const size_t colon = text.find(':');
    // A colon in last place, as in "3:", means there is no path.
    if (colon == std::string_view::npos || colon + 1 == text.size()) {
        return false;
    }
    double time = 0.0;
    // Unlike --seconds, 0 is accepted here. The range test is negated as a whole because every
    // comparison with NaN is false.
    if (!ParseWhole(text.substr(0, colon), time) || !(time >= 0.0 && time <= kMaxSeconds)) {
        return false;
    }
    out = {time, std::string(text.substr(colon + 1))};
    return true;
}

bool ParseSeconds(std::string_view text, double& out) {
    // Parsed into a local, so out keeps its old value when the text is rejected.
    double value = 0.0;
    // Written so that NaN fails too; the upper bound also keeps out infinity.
    if (!ParseWhole(text, value) || !(value > 0.0 && value <= kMaxSeconds)) {
        return false;
    }
    out = value;
    return true;
}

// Builds lines such as "error: --fps: expected a whole number from 1 to 1000, got '0'". The
// rejected text goes through Printable because it is raw user input.
std::string BadValue(std::string_view flag, std::string_view expected, std::string_view got) {
    std::string message = "error: ";
    message.append(flag).append(": expected ").append(expected);
    message.append(", got '").append(Printable(got)).append("'");
    return message;
}

// A value may come empty (`--fps=`, or `--fps` right before another option) or more than once,
// so that CheckGiven, not CLI11, words those errors.
void AddValue(CLI::App& app, const std::string& name, std::string& text,
              const std::string& typeName, const std::string& description) {
    app.add_option(name, text, description)
        ->type_name(typeName)
        ->expected(0, 1)
        ->multi_option_policy(CLI::MultiOptionPolicy::TakeAll);
}

// CLI11 keeps references to these fields and writes them during the parse, so options and raw must
// outlive it.
void AddOptions(CLI::App& app, Options& options, RawValues& raw) {
    app.add_flag("--headless", options.headless, "Run without a window or sound device");
    AddValue(app, "--seed", raw.seed, "N", "Seed of the random source, 0 to 2^64-1");
    AddValue(
        app, "--fps", raw.fps, "N",
        "Frames per second of the game clock, 1 to " + std::to_string(kMaxFps) + " (default 60)");
    AddValue(app, "--screen", raw.screen, "WxH", "Screen size in pixels (default 1080x1920)");
    AddValue(app, "--prefs", options.prefsPath, "PATH",
             "Preference file to use instead of the usual one");
    AddValue(app, "--input", options.inputPath, "SCRIPT", "Input script to play (headless)");
    AddValue(app, "--seconds", raw.seconds, "S",
             "Game seconds to run before stopping (default 120)");
    AddValue(app, "--events", options.eventsPath, "PATH|-",
             "Write the event log as JSON lines to PATH, or to stdout with -");
    AddValue(app, "--autoplay", raw.autoplay, "[lose]",
             "Let the built-in player play (to win, or to lose with 'lose')");
    AddValue(app, "--levels", raw.levels, "N",
             "Stop once N levels have ended and the next one has loaded");
    AddValue(app, "--scene", raw.scene, "N",
             "Build index of the scene to start in: 0 the lobby, 1 the game (default: 1 headless; "
             "in a window the lobby until a name is stored, unless a script or the player plays)");
    app.add_flag("--window", options.window, "Insist on a window: fail without a display");
    app.add_flag("--monkey", options.monkey,
                 "Let a random player play, from the seed: presses, drags and buttons at random");
    app.add_option("--screenshot", raw.screenshots,
                   "Write the frame drawn at game time T to a PNG (repeatable)")
        ->type_name("T:PATH")
        ->expected(0, 1)
        ->multi_option_policy(CLI::MultiOptionPolicy::TakeAll);
}

// Returns the first error found, or an empty string when no option lacks its value or is wrongly
// repeated.
std::string CheckGiven(const CLI::App& app) {
    for (const CLI::Option* option : app.get_options()) {
        // Flags take no value, so they are skipped and repeating one is no error. Options that
        // were not given are skipped too.
        if (option->get_items_expected_max() == 0 || option->count() == 0) {
            continue;
        }
        const bool repeatable = option->get_name() == "--screenshot";
        if (option->count() > 1 && !repeatable) {
            return "error: " + option->get_name() + ": given more than once";
        }
        // The only option whose value may be left out.
        if (option->get_name() == "--autoplay") {
            continue;
        }
        // A repeated --screenshot has several results, and an empty one among them is an error as
        // well.
        for (const std::string& value : option->results()) {
            if (value.empty()) {
                return "error: " + option->get_name() + ": missing value";
            }
        }
    }
    return {};
}

// Returns the error line, or an empty string when every value given is good.
std::string CheckValues(const CLI::App& app, const RawValues& raw, Options& options) {
    // Must come first: the checks below then meet no empty or repeated value, except for
    // --autoplay and the repeatable --screenshot.
    if (std::string error = CheckGiven(app); !error.empty()) {
        return error;
    }
    // Each check depends on count(), so an option left out keeps its default instead of having its
    // empty text rejected.
    if (app.count("--seed") > 0) {
        uint64_t seed = 0;
        if (!ParseWhole(raw.seed, seed)) {
            return BadValue("--seed", "a whole number from 0 to 18446744073709551615", raw.seed);
        }
        options.seed = seed;
    }
    if (app.count("--fps") > 0 && !ParseIntIn(raw.fps, 1, kMaxFps, options.fps)) {
        return BadValue("--fps", "a whole number from 1 to " + std::to_string(kMaxFps), raw.fps);
    }
    if (app.count("--screen") > 0 &&
        !ParseScreen(raw.screen, options.screenWidth, options.screenHeight)) {
        return BadValue("--screen",
                        "WIDTHxHEIGHT, each from 1 to " + std::to_string(kMaxScreenSide),
                        raw.screen);
    }
    if (app.count("--seconds") > 0 && !ParseSeconds(raw.seconds, options.seconds)) {
        return BadValue("--seconds", "a number above 0 and at most " + std::to_string(kMaxSeconds),
                        raw.seconds);
    }
    if (app.count("--autoplay") > 0) {
        const auto& given = app.get_option("--autoplay")->results();
        // A bare --autoplay gives an empty mode and plays to win, and "lose" plays to lose; other
        // words, even "win", are rejected. The test for an empty list guards front().
        const std::string mode = given.empty() ? std::string() : given.front();
        if (!mode.empty() && mode != "lose") {
            return BadValue("--autoplay", "nothing or 'lose'", mode);
        }
        options.autoplay = mode.empty() ? Options::Autoplay::Win : Options::Autoplay::Lose;
    }
    if (app.count("--levels") > 0 && !ParseIntIn(raw.levels, 1, kMaxLevels, options.levels)) {
        return BadValue("--levels", "a whole number from 1 to " + std::to_string(kMaxLevels),
                        raw.levels);
    }
    if (app.count("--scene") > 0) {
        // Indices start at 0, so the highest one allowed is one less than the scene count.
        const int last = content::kSceneCount - 1;
        int scene = 0;
        if (!ParseIntIn(raw.scene, 0, last, scene)) {
            return BadValue("--scene", "a scene index from 0 to " + std::to_string(last),
                            raw.scene);
        }
        options.scene = scene;
    }
    // Relies on options.autoplay having been set above, so the order of the options on the command
    // line does not matter.
    if (options.autoplay != Options::Autoplay::Off && !options.inputPath.empty()) {
        return "error: --autoplay: cannot be combined with --input";
    }
    if (options.monkey &&
        (options.autoplay != Options::Autoplay::Off || !options.inputPath.empty())) {
        return "error: --monkey: cannot be combined with --autoplay or --input";
    }
    // Requests are added one by one, so those before a bad one stay in options; the error returned
    // then stops their use.
    for (const std::string& text : raw.screenshots) {
        ScreenshotRequest request;
        if (!ParseScreenshot(text, request)) {
            return BadValue("--screenshot", "TIME:PATH with a time of 0 or more seconds", text);
        }
        options.screenshots.push_back(request);
    }
    // Runs after the loop above, which fills options.screenshots. If both clash with --headless,
    // --window is the one named.
    if (options.headless && (options.window || !options.screenshots.empty())) {
        return options.window ? "error: --window: cannot be combined with --headless"
                              : "error: --screenshot: needs a window, not --headless";
    }
    return {};
}

// Describes just the first stray argument that is not "--".
std::string DescribeExtra(const std::vector<std::string>& extras) {
    for (const std::string& extra : extras) {
        // "--" only ends the options; what follows it is the stray argument.
        if (extra == "--") {
            continue;
        }
        // A lone "-" is reported as an argument, not as an option.
        if (extra.size() > 1 && extra[0] == '-') {
            return "error: unknown option '" + Printable(extra) + "'";
        }
        return "error: unexpected argument '" + Printable(extra) + "'";
    }
    // Reached when the list is empty or holds nothing but "--".
    return "error: unexpected argument";
}

}  // namespace

ParsedOptions ParseOptions(int argc, const char* const* argv) {
    ParsedOptions parsed;
    CLI::App app{"Snipwire, a 3D runner: in a window, or headless for tests and replays.",
                 "snipwire"};
    RawValues raw;

    // CLI11 takes the arguments last first; building the list here also copes with argc == 0.
    std::vector<std::string> args;
    // argv[0], the program name, is left out. "snipwire --fps 30" gives the list "30", "--fps";
    // with argc 0, i starts at -1 and the loop does not run.
    for (int i = argc - 1; i > 0; --i) {
        args.emplace_back(argv[i]);
    }
    // The specific handlers must stay above the one for CLI::Error, their base class, which would
    // otherwise catch a request for help and report it as a failure.
    try {
        AddOptions(app, parsed.options, raw);
        app.parse(std::move(args));
    } catch (const CLI::ExtrasError&) {
        parsed.exitCode = 2;
        parsed.message = DescribeExtra(app.remaining());
        return parsed;
    } catch (const CLI::CallForHelp&) {
        parsed.exitCode = 0;
        parsed.message = app.help();
        return parsed;
    } catch (const CLI::Error& error) {
        parsed.exitCode = 2;
        // CLI11's words may quote the argument: shown short and escaped like ours.
        parsed.message = "error: " + Printable(error.what(), 200);
        return parsed;
    }

    // On an error parsed.options may be partly filled, so callers must look at exitCode before
    // using it.
    parsed.message = CheckValues(app, raw, parsed.options);
    if (!parsed.message.empty()) {
        parsed.exitCode = 2;
    }
    return parsed;
}

}  // namespace sw
