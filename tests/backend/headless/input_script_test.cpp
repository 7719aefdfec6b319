/*
 * Checks the text format of input scripts: one event per line, made of a time, an action and the
 * action's arguments, with "#" starting a comment. Good texts are compared field by field with the
 * events they give, and bad ones by their full error message, which names the source, the line and
 * the reason. Most tests parse text in memory under the name "moves.txt"; the fixture at the end
 * goes through real paths, so that opening and naming files are covered too.
 */
#include "backend/headless/input_script.hpp"

#include <sys/stat.h>

#include <cstdio>
#include <string>

#include <gtest/gtest.h>

namespace sw {
namespace {

using Kind = ScriptEvent::Kind;

InputScript ParseGood(std::string_view text) {
    InputScript script;
    std::string error;
    EXPECT_TRUE(ParseInputScript(text, "moves.txt", script, error)) << error;
    return script;
}

// Should the text parse after all, the returned error is normally empty, so the caller's
// comparison fails along with the check here.
std::string ParseBad(std::string_view text) {
    InputScript script;
    std::string error;
    EXPECT_FALSE(ParseInputScript(text, "moves.txt", script, error));
    return error;
}

// Eight lines give five events, as the comment line and the two blank ones add none. Tabs and runs
// of spaces both separate words, and two events may share a time.
TEST(InputScriptTest, ReadsEveryKindWithCommentsAndBlankLines) {
    InputScript script = ParseGood(
        "# a whole-line comment\n"
        "\n"
        "0 press 540 200   # start the run\n"
        "0.5\tmove\t-12.25  3000\n"
        "   \t\n"
        "0.5 release\n"
        "1e1 tap 1.5e2 -0\n"
        "12 button retry_Button-2#no space before the comment\n");
    ASSERT_EQ(script.events.size(), 5u);

    const ScriptEvent& press = script.events[0];
    EXPECT_EQ(press.kind, Kind::Press);
    EXPECT_EQ(press.time, 0.0);
    EXPECT_EQ(press.x, 540.0f);
    EXPECT_EQ(press.y, 200.0f);

    const ScriptEvent& move = script.events[1];
    EXPECT_EQ(move.kind, Kind::Move);
    EXPECT_EQ(move.time, 0.5);
    EXPECT_EQ(move.x, -12.25f);
    EXPECT_EQ(move.y, 3000.0f);

    EXPECT_EQ(script.events[2].kind, Kind::Release);
    EXPECT_EQ(script.events[2].time, 0.5);

    const ScriptEvent& tap = script.events[3];
    EXPECT_EQ(tap.kind, Kind::Tap);
    EXPECT_EQ(tap.time, 10.0);
    EXPECT_EQ(tap.x, 150.0f);
    // The script says -0, which compares equal to 0.
    EXPECT_EQ(tap.y, 0.0f);

    const ScriptEvent& button = script.events[4];
    EXPECT_EQ(button.kind, Kind::Button);
    EXPECT_EQ(button.time, 12.0);
    // The "#" ends the name although no space comes before it.
    EXPECT_EQ(button.button, "retry_Button-2");
}

TEST(InputScriptTest, CrlfAndMissingFinalNewlineReadLikeLf) {
    // A carriage return left on the last word would turn "20" into a bad number and "play" into a
    // bad name. The last line has no line ending at all and must still be read.
    InputScript script = ParseGood("# header\r\n\r\n1 press 10 20\r\n2 button play\r\n3 release");
    ASSERT_EQ(script.events.size(), 3u);
    EXPECT_EQ(script.events[0].y, 20.0f);
    EXPECT_EQ(script.events[1].button, "play");
    EXPECT_EQ(script.events[2].kind, Kind::Release);
    EXPECT_EQ(script.events[2].time, 3.0);

    EXPECT_EQ(ParseBad("1 release\r\n\r\n2 jump\r\n"), "moves.txt:3: unknown action 'jump'");
}

TEST(InputScriptTest, EmptyOrCommentOnlyTextHasNoEvents) {
    for (std::string_view text : {"", "\n\n", "# nothing yet\n", "  \r\n"}) {
        EXPECT_TRUE(ParseGood(text).events.empty()) << text;
    }
}

TEST(InputScriptTest, BadLinesGiveNameLineAndReason) {
    struct Case {
        std::string_view text;
        std::string_view error;
    };
    // Line numbers count comments and blank lines. Times are plain decimal numbers: hex, inf, nan
    // and a comma are refused, and 1e999 is too large for a double. 1e39 would fit a double but
    // not a float, so it fails as a coordinate. Equal times are allowed, so "2 release" and "2
    // press" pass and only 1.999 after them goes backwards.
    const Case cases[] = {
        {"0 press 1 2\n1 move 3 4\n2 jump\n", "moves.txt:3: unknown action 'jump'"},
        {"# one\n\n\n0 press 1\n", "moves.txt:4: 'press' needs x and y"},
        {"0 move\n", "moves.txt:1: 'move' needs x and y"},
        {"0 tap 5\n", "moves.txt:1: 'tap' needs x and y"},
        {"\n\n\n\nabc release\n", "moves.txt:5: bad time 'abc'"},
        {"1,5 release\n", "moves.txt:1: bad time '1,5'"},
        {"inf release\n", "moves.txt:1: bad time 'inf'"},
        {"nan release\n", "moves.txt:1: bad time 'nan'"},
        {"0x10 release\n", "moves.txt:1: bad time '0x10'"},
        {"1e999 release\n", "moves.txt:1: bad time '1e999'"},
        {"-1 release\n", "moves.txt:1: bad time '-1' (must not be negative)"},
        {"2 release\n1 release\n", "moves.txt:2: times must not go backwards"},
        {"2 release\n2 press 1 1\n1.999 release\n", "moves.txt:3: times must not go backwards"},
        {"3\n", "moves.txt:1: missing action after the time"},
        {"3 # comment hides the action\n", "moves.txt:1: missing action after the time"},
        {"0 Press 1 2\n", "moves.txt:1: unknown action 'Press'"},
        {"0 press x 2\n", "moves.txt:1: bad x 'x'"},
        {"0 press 1 2px\n", "moves.txt:1: bad y '2px'"},
        {"0 move 1 nan\n", "moves.txt:1: bad y 'nan'"},
        {"0 tap 1e39 0\n", "moves.txt:1: bad x '1e39'"},
        {"0 press 1 2 3\n", "moves.txt:1: unexpected extra word '3'"},
        {"0 release now\n", "moves.txt:1: unexpected extra word 'now'"},
        {"0 button\n", "moves.txt:1: 'button' needs a name"},
        {"0 button play again\n", "moves.txt:1: unexpected extra word 'again'"},
        {"0 button pl@y\n", "moves.txt:1: bad button name 'pl@y'"},
        {"0 button ok\n1 button a.b", "moves.txt:2: bad button name 'a.b'"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ParseBad(c.text), c.error) << c.text;
    }
}

// A hostile word is shown cut short and with its control bytes escaped: a megabyte-long line
// or a terminal escape sequence must not reach the terminal as it is.
TEST(InputScriptTest, ErrorsShowBadWordsShortAndEscaped) {
    // The doubled backslashes in the expected text stand for single ones: the message spells out
    // each control byte as four visible characters.
    EXPECT_EQ(ParseBad("0 \x1b[2J\x1b]0;owned\x07\n"),
              "moves.txt:1: unknown action '\\x1b[2J\\x1b]0;owned\\x07'");
    EXPECT_EQ(ParseBad("0 tap 1 \xff\n"), "moves.txt:1: bad y '\\xff'");
    // A word of 1,048,576 characters is cut to its first 40, followed by three dots.
    const std::string error = ParseBad("0 " + std::string(1 << 20, 'x') + "\n");
    EXPECT_EQ(error, "moves.txt:1: unknown action '" + std::string(40, 'x') + "...'");
    // The same cut applies to a word in the place of the time.
    EXPECT_EQ(ParseBad(std::string(1 << 20, '9') + " tap 1 2\n"),
              "moves.txt:1: bad time '" + std::string(40, '9') + "...'");
}

// The first line is valid and the second is not, so the press has already been read when parsing
// fails. It must not reach the caller's script, which keeps its single event with the marker time
// 4.
TEST(InputScriptTest, FailureLeavesTheOutputAlone) {
    InputScript script;
    script.events.push_back(ScriptEvent{});
    script.events[0].time = 4.0;
    std::string error;
    EXPECT_FALSE(ParseInputScript("0 press 1 2\n0 fly\n", "s", script, error));
    ASSERT_EQ(script.events.size(), 1u);
    EXPECT_EQ(script.events[0].time, 4.0);
}

class InputScriptFileTest : public ::testing::Test {
protected:
    // Written in binary mode so the bytes land exactly as given. The path is remembered even if
    // the file could not be opened, since removing a missing file does no harm.
    std::string WriteFile(const std::string& name, std::string_view text) {
        std::string path = ::testing::TempDir() + "/input_script_test_" + name;
        std::FILE* file = std::fopen(path.c_str(), "wb");
        EXPECT_NE(file, nullptr) << path;
        if (file != nullptr) {
            std::fwrite(text.data(), 1, text.size(), file);
            std::fclose(file);
        }
        written.push_back(path);
        return path;
    }

    // Runs even when an ASSERT has left the test body early, so the files go away on failure too.
    void TearDown() override {
        for (const std::string& path : written) {
            std::remove(path.c_str());
        }
    }

    // Paths to delete after the test; a test that creates a file by other means adds its path here
    // itself.
    std::vector<std::string> written;
};

TEST_F(InputScriptFileTest, LoadsAFileAndNamesItInErrors) {
    InputScript script;
    std::string error;
    std::string good = WriteFile("good.txt", "0 tap 1 2\n");
    ASSERT_TRUE(LoadInputScript(good, script, error)) << error;
    ASSERT_EQ(script.events.size(), 1u);
    EXPECT_EQ(script.events[0].kind, Kind::Tap);

    std::string bad = WriteFile("bad.txt", "0 tap 1 2\n0 hop\n");
    EXPECT_FALSE(LoadInputScript(bad, script, error));
    // The path stands in the message just as it was passed in, where the in-memory tests have
    // "moves.txt".
    EXPECT_EQ(error, bad + ":2: unknown action 'hop'");
}

TEST_F(InputScriptFileTest, UnreadablePathsSayWhyAndNeverHang) {
    const std::string fifo = ::testing::TempDir() + "/input_script_test_fifo";
    // mkfifo fails if the path already exists, so a pipe left by an interrupted run has to go
    // first.
    std::remove(fifo.c_str());
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    written.push_back(fifo);
    const std::pair<std::string, std::string> cases[] = {
        {::testing::TempDir() + "/input_script_test_missing.txt", "cannot read file"},
        {::testing::TempDir(), "not a regular file"},
        // A pipe nobody writes to would block the open; an endless device would fill memory.
        {fifo, "not a regular file"},
        {"/dev/zero", "not a regular file"},
    };
    // A loader that opened these paths without looking at their type could hang here instead of
    // failing.
    for (const auto& [path, why] : cases) {
        InputScript script;
        std::string error;
        EXPECT_FALSE(LoadInputScript(path, script, error));
        EXPECT_EQ(error, path + ": " + why);
    }
}

}  // namespace
}  // namespace sw
