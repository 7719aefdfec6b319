/*
 * Feeds query strings to ParseUrlOptions and checks both of its results: the options it returns
 * and the list of problems it adds to. A good option lands in its field with nothing noted, a
 * missing one keeps its default, and a bad one adds a single message and keeps its default.
 */
#include "backend/web/url_options.hpp"

#include <gtest/gtest.h>

namespace sw {
namespace {

TEST(UrlOptionsTest, ReadsThePagesOptions) {
    std::vector<std::string> problems;
    const UrlOptions options = ParseUrlOptions(
        "?seed=18446744073709551615&autoplay=1&level=7&levels=3&seconds=2.5", problems);
    EXPECT_TRUE(problems.empty());
    ASSERT_TRUE(options.run.seed.has_value());
    // This is 2^64 - 1, the largest 64-bit seed; a parser that went through a signed integer or a
    // double would lose it.
    EXPECT_EQ(*options.run.seed, 18446744073709551615ull);
    EXPECT_EQ(options.run.autoplay, Options::Autoplay::Win);
    EXPECT_EQ(options.level, 7);
    EXPECT_EQ(options.run.levels, 3);
    EXPECT_DOUBLE_EQ(options.run.seconds, 2.5);
}

TEST(UrlOptionsTest, NothingGivenIsTheUsualGame) {
    // The empty pairs around the ampersands are skipped and are no problem either.
    for (const char* query : {"", "?", "&&"}) {
        std::vector<std::string> problems;
        const UrlOptions options = ParseUrlOptions(query, problems);
        EXPECT_TRUE(problems.empty()) << query;
        EXPECT_FALSE(options.run.seed.has_value()) << query;
        EXPECT_EQ(options.run.autoplay, Options::Autoplay::Off) << query;
        EXPECT_EQ(options.level, 0) << query;
    }
}

// A link someone mistyped still opens the game: the bad option is named and left out.
TEST(UrlOptionsTest, BadOptionsAreNamedAndLeftOut) {
    // The last level does not fit a 32-bit int, so overflow has to be reported, not wrapped.
    const char* bad[] = {"seed=-1",      "seed=12x",         "seed=",       "seed",
                         "autoplay=yes", "level=0",          "level=abc",   "levels=0",
                         "seconds=0",    "seconds=nan",      "seconds=inf", "seconds=1e7",
                         "colour=red",   "level=99999999999"};
    for (const char* pair : bad) {
        std::vector<std::string> problems;
        const UrlOptions options = ParseUrlOptions(std::string("seed=4&") + pair, problems);
        ASSERT_EQ(problems.size(), 1u) << pair;
        EXPECT_NE(problems[0].find(pair), std::string::npos) << problems[0];
        // Options named "seconds" begin with "seco" and so are checked here as well; for a second
        // seed the test leaves open what the first one becomes.
        if (std::string_view(pair).substr(0, 4) != "seed") {
            EXPECT_EQ(options.run.seed, 4u) << pair;
        }
        EXPECT_EQ(options.level, 0) << pair;
        EXPECT_DOUBLE_EQ(options.run.seconds, Options().seconds) << pair;
    }
}

TEST(UrlOptionsTest, AutoplayCanPlayToLoseOrBeTurnedOff) {
    std::vector<std::string> problems;
    EXPECT_EQ(ParseUrlOptions("autoplay=lose", problems).run.autoplay, Options::Autoplay::Lose);
    // The later of two values for one option wins, and the repeat is no problem.
    EXPECT_EQ(ParseUrlOptions("autoplay=1&autoplay=0", problems).run.autoplay,
              Options::Autoplay::Off);
    EXPECT_TRUE(problems.empty());
}

}  // namespace
}  // namespace sw
