/*
 * Checks how a command line becomes options, an exit code and a message, without starting the
 * game. An exit code of -1 means that the game should run, 0 that help was asked for, and 2 that
 * an argument was refused. Two tables carry most of the work: good lines are compared with the
 * default options plus a stated change, and bad lines must give a single-line error that names the
 * culprit. The remaining tests pin exact wording, the help text and an empty argument vector.
 */
#include "app/options.hpp"
#include "support/command_line.hpp"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace sw {
namespace {

using support::ParseArgs;

// Puts quotes around every argument so that a failure trace shows empty ones and stray blanks:
// "--seed" with an empty value prints as '--seed' ''.
std::string Describe(const std::vector<const char*>& args) {
    std::string text;
    for (const char* arg : args) {
        text.append(" '").append(arg).append("'");
    }
    return text;
}

// Compares field by field with EXPECT, so that one failure still reports the other differences. An
// option added to Options needs a line here before the table below can notice it; the scene option
// has its own test.
void ExpectSameOptions(const Options& expected, const Options& actual) {
    EXPECT_EQ(expected.headless, actual.headless);
    EXPECT_EQ(expected.seed, actual.seed);
    EXPECT_EQ(expected.fps, actual.fps);
    EXPECT_EQ(expected.screenWidth, actual.screenWidth);
    EXPECT_EQ(expected.screenHeight, actual.screenHeight);
    EXPECT_EQ(expected.prefsPath, actual.prefsPath);
    EXPECT_EQ(expected.inputPath, actual.inputPath);
    EXPECT_EQ(expected.seconds, actual.seconds);
    EXPECT_EQ(expected.eventsPath, actual.eventsPath);
}

TEST(OptionsTest, GoodCommandLinesFillTheOptions) {
    struct Case {
        std::vector<const char*> args;
        // A plain function pointer, so the lambdas in the table cannot capture anything.
        void (*expect)(Options&);  // what differs from the defaults
    };
    // The accepted limits are tried from the inside: the largest seed is the highest 64-bit
    // unsigned value, fps runs from 1 to 1000, a screen side reaches 16384 and seconds reach 1e6.
    // Values may follow as the next word or after an equals sign. Repeating the --headless flag is
    // harmless, and a lone dash is a valid value for --events, while a file whose name starts with
    // a dash is given with "./" in front.
    const Case cases[] = {
        {{}, [](Options&) {}},
        {{"--headless"}, [](Options& o) { o.headless = true; }},
        {{"--headless", "--headless"}, [](Options& o) { o.headless = true; }},
        {{"--seed", "0"}, [](Options& o) { o.seed = 0; }},
        {{"--seed", "18446744073709551615"}, [](Options& o) { o.seed = UINT64_MAX; }},
        {{"--fps", "1"}, [](Options& o) { o.fps = 1; }},
        {{"--fps=1000"}, [](Options& o) { o.fps = 1000; }},
        {{"--screen", "1x1"},
         [](Options& o) {
             o.screenWidth = 1;
             o.screenHeight = 1;
         }},
        {{"--screen", "16384x720"},
         [](Options& o) {
             o.screenWidth = 16384;
             o.screenHeight = 720;
         }},
        {{"--prefs", "prefs.json"}, [](Options& o) { o.prefsPath = "prefs.json"; }},
        {{"--input", "dir/moves.txt"}, [](Options& o) { o.inputPath = "dir/moves.txt"; }},
        {{"--seconds", "0.25"}, [](Options& o) { o.seconds = 0.25; }},
        {{"--seconds", "1e6"}, [](Options& o) { o.seconds = 1e6; }},
        {{"--events", "-"}, [](Options& o) { o.eventsPath = "-"; }},
        {{"--events=run.jsonl"}, [](Options& o) { o.eventsPath = "run.jsonl"; }},
        {{"--events", "./-odd-name"}, [](Options& o) { o.eventsPath = "./-odd-name"; }},
        {{"--seconds", "30", "--headless", "--input", "a.txt", "--seed", "7", "--fps", "30",
          "--screen", "720x1280", "--events", "-", "--prefs", "p.json"},
         [](Options& o) {
             // Every option compared above is set at once, in an order unlike that of the fields,
             // to show that the order does not matter and that no option disturbs another.
             o.headless = true;
             o.seed = 7;
             o.fps = 30;
             o.screenWidth = 720;
             o.screenHeight = 1280;
             o.prefsPath = "p.json";
             o.inputPath = "a.txt";
             o.seconds = 30.0;
             o.eventsPath = "-";
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Describe(c.args));
        // Starts from the defaults and applies only the stated difference, so an option that
        // changes a field it should leave alone fails the comparison.
        Options expected;
        c.expect(expected);
        ParsedOptions parsed = ParseArgs(c.args);
        EXPECT_EQ(parsed.exitCode, -1);
        EXPECT_EQ(parsed.message, "");
        ExpectSameOptions(expected, parsed.options);
    }
}

TEST(OptionsTest, BadCommandLinesNameTheArgumentOnOneLine) {
    struct Case {
        std::vector<const char*> args;
        // Option names stand bare; an unknown or stray argument stands with its quotes, so the
        // message has to quote it.
        std::string named;  // must appear in the message
    };
    // Many entries sit one step outside a limit: fps 1001, a screen side of 16385, seconds of
    // 1000000.5, and a seed of 18446744073709551616, which must be refused and not wrap round to
    // 0. Numbers must be the whole text, so a leading blank, a trailing unit or a hexadecimal
    // prefix fails. An option in the place of a value counts as a missing value. Of several stray
    // words the first is named, and "--" itself passes while the word after it is refused.
    const Case cases[] = {
        {{"--fps", "0"}, "--fps"},
        {{"--fps", "1001"}, "--fps"},
        {{"--fps", "-5"}, "--fps"},
        {{"--fps", "60.5"}, "--fps"},
        {{"--fps", " 60"}, "--fps"},
        {{"--fps", "99999999999999999999"}, "--fps"},
        {{"--fps"}, "--fps"},
        {{"--fps", "--headless"}, "--fps"},
        {{"--fps", "30", "--fps", "40"}, "--fps"},
        {{"--seed", "-1"}, "--seed"},
        {{"--seed", "18446744073709551616"}, "--seed"},
        {{"--seed", "1.5"}, "--seed"},
        {{"--seed", "0x10"}, "--seed"},
        {{"--seed", ""}, "--seed"},
        {{"--seconds", "0"}, "--seconds"},
        {{"--seconds", "-1"}, "--seconds"},
        {{"--seconds", "nan"}, "--seconds"},
        {{"--seconds", "inf"}, "--seconds"},
        {{"--seconds", "1000000.5"}, "--seconds"},
        {{"--seconds", "2s"}, "--seconds"},
        {{"--screen", "1080"}, "--screen"},
        {{"--screen", "0x1920"}, "--screen"},
        {{"--screen", "1080x0"}, "--screen"},
        {{"--screen", "16385x100"}, "--screen"},
        {{"--screen", "1080x1920x3"}, "--screen"},
        {{"--screen", "x1920"}, "--screen"},
        {{"--screen", "1080x"}, "--screen"},
        {{"--screen", "1080X1920"}, "--screen"},
        {{"--prefs", ""}, "--prefs"},
        {{"--prefs", "--headless"}, "--prefs"},
        {{"--events", ""}, "--events"},
        {{"--events", "--headless"}, "--events"},
        {{"--headless=maybe"}, "--headless"},
        {{"--monkey", "--autoplay"}, "--monkey"},
        {{"--monkey", "--input", "s.txt"}, "--monkey"},
        {{"--bogus"}, "'--bogus'"},
        {{"-x"}, "'-x'"},
        {{"--Fps", "30"}, "'--Fps'"},
        {{"stray"}, "'stray'"},
        {{"--seed", "5", "extra", "more"}, "'extra'"},
        {{"--", "after"}, "'after'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Describe(c.args));
        ParsedOptions parsed = ParseArgs(c.args);
        EXPECT_EQ(parsed.exitCode, 2);
        EXPECT_EQ(parsed.message.rfind("error: ", 0), 0u) << parsed.message;
        EXPECT_NE(parsed.message.find(c.named), std::string::npos) << parsed.message;
        // The message carries no line break of its own, not even at the end; the runs of the built
        // game expect one at the end of what reaches stderr.
        EXPECT_EQ(parsed.message.find('\n'), std::string::npos) << parsed.message;
    }
}

// The exact wording is pinned here, so a change to a message or to a limit it quotes must be made
// in this test as well.
TEST(OptionsTest, ErrorMessagesSayWhatIsWrong) {
    EXPECT_EQ(ParseArgs({"--fps", "abc"}).message,
              "error: --fps: expected a whole number from 1 to 1000, got 'abc'");
    EXPECT_EQ(ParseArgs({"--screen", "10x0"}).message,
              "error: --screen: expected WIDTHxHEIGHT, each from 1 to 16384, got '10x0'");
    EXPECT_EQ(ParseArgs({"--fps"}).message, "error: --fps: missing value");
    EXPECT_EQ(ParseArgs({"--input", "--headless"}).message, "error: --input: missing value");
    EXPECT_EQ(ParseArgs({"--seed", "1", "--seed", "2"}).message,
              "error: --seed: given more than once");
    EXPECT_EQ(ParseArgs({"stray"}).message, "error: unexpected argument 'stray'");
    EXPECT_EQ(ParseArgs({"--bogus"}).message, "error: unknown option '--bogus'");
    // A hostile argument is shown short and escaped: one line, no terminal control.
    EXPECT_EQ(ParseArgs({"--fps", "1\n\x1b[2J"}).message,
              "error: --fps: expected a whole number from 1 to 1000, got '1\\x0a\\x1b[2J'");
    EXPECT_EQ(ParseArgs({"--x\nfake error"}).message, "error: unknown option '--x\\x0afake error'");
    // Only the first 40 characters are shown, followed by three dots, however long the argument
    // is: 100000 letters still give a short line.
    const std::string huge(100000, 'a');
    EXPECT_EQ(ParseArgs({huge.c_str()}).message,
              "error: unexpected argument '" + std::string(40, 'a') + "...'");
}

TEST(OptionsTest, HelpListsEveryOptionAndExitsZero) {
    for (const char* flag : {"--help", "-h"}) {
        SCOPED_TRACE(flag);
        // Help is asked for after a valid option, and still wins. Its text comes back in the
        // message with exit code 0, so both the parser and this test work without printing.
        ParsedOptions parsed = ParseArgs({"--fps", "30", flag});
        EXPECT_EQ(parsed.exitCode, 0);
        EXPECT_NE(parsed.message.find("Usage: snipwire"), std::string::npos);
        for (const char* option : {"--headless", "--seed", "--fps", "--screen", "--prefs",
                                   "--input", "--seconds", "--events"}) {
            EXPECT_NE(parsed.message.find(option), std::string::npos) << option;
        }
        EXPECT_EQ(parsed.message.find('\x1b'), std::string::npos) << "help must be plain text";
    }
}

TEST(OptionsTest, EmptyArgumentVectorRunsWithDefaults) {
    // With a count of zero there is not even a program name, and the pointer is null, so the
    // parser must look at the count before it reads an element.
    const char* const* none = nullptr;
    ParsedOptions parsed = ParseOptions(0, none);
    EXPECT_EQ(parsed.exitCode, -1);
    ExpectSameOptions(Options{}, parsed.options);
}

}  // namespace
}  // namespace sw
