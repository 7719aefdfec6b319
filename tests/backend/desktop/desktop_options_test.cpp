/*
 * Checks how the command line's window and screenshot options are parsed. Good arguments must give
 * the requested shots in order, with exit code -1, and bad ones must give exit code 2 with one
 * exact message.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/options.hpp"
#include "support/command_line.hpp"

namespace sw {
namespace {

using support::ParseArgs;

TEST(DesktopOptionsTest, ScreenshotsAreRepeatableTimesAndPaths) {
    // Only the first colon splits time from path, so '0:c:/odd:name.png' gives time 0 and path
    // 'c:/odd:name.png'. Both ways of giving a value are covered, and '1e1' reads as 10.
    const ParsedOptions parsed =
        ParseArgs({"--screenshot", "2.5:shots/run.png", "--window",
                   "--screenshot=0:c:/odd:name.png", "--screenshot", "1e1:late.png"});
    ASSERT_EQ(parsed.exitCode, -1) << parsed.message;
    EXPECT_TRUE(parsed.options.window);
    const std::vector<ScreenshotRequest>& shots = parsed.options.screenshots;
    ASSERT_EQ(shots.size(), 3u);
    EXPECT_EQ(shots[0].time, 2.5);
    EXPECT_EQ(shots[0].path, "shots/run.png");
    EXPECT_EQ(shots[1].time, 0.0);
    EXPECT_EQ(shots[1].path, "c:/odd:name.png");
    EXPECT_EQ(shots[2].time, 10.0);
    EXPECT_FALSE(ParseArgs({}).options.window);
    EXPECT_TRUE(ParseArgs({}).options.screenshots.empty());
}

TEST(DesktopOptionsTest, BadScreenshotsAndClashesGetOneLine) {
    struct Case {
        std::vector<const char*> args;
        const char* message;
    };
    const char* expected =
        "error: --screenshot: expected TIME:PATH with a time of 0 or more seconds";
    // These strings have to outlive the table below, which keeps only their c_str() pointers.
    const std::string noTime = std::string(expected) + ", got 'shot.png'";
    const std::string negative = std::string(expected) + ", got '-1:shot.png'";
    const std::string noPath = std::string(expected) + ", got '3:'";
    const std::string badTime = std::string(expected) + ", got 'soon:shot.png'";
    // NaN compares false with every number, so a plain test for a time below 0 would let it
    // through.
    const std::string nan = std::string(expected) + ", got 'nan:shot.png'";
    const Case cases[] = {
        {{"--screenshot", "shot.png"}, noTime.c_str()},
        {{"--screenshot", "-1:shot.png"}, negative.c_str()},
        {{"--screenshot", "3:"}, noPath.c_str()},
        {{"--screenshot", "soon:shot.png"}, badTime.c_str()},
        {{"--screenshot", "nan:shot.png"}, nan.c_str()},
        {{"--screenshot"}, "error: --screenshot: missing value"},
        {{"--screenshot", "1:a.png", "--screenshot="}, "error: --screenshot: missing value"},
        {{"--headless", "--window"}, "error: --window: cannot be combined with --headless"},
        {{"--headless", "--screenshot", "1:a.png"},
         "error: --screenshot: needs a window, not --headless"},
    };
    for (const Case& c : cases) {
        const ParsedOptions parsed = ParseArgs(c.args);
        EXPECT_EQ(parsed.exitCode, 2) << c.message;
        // The whole text is compared, so any change of wording has to be made here too.
        EXPECT_EQ(parsed.message, c.message);
    }
}

}  // namespace
}  // namespace sw
