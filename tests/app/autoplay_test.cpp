// Runs the built game with its own player, as a soak job would, and reads back what the run
// wrote: the event log and the preference file. The runs are few because each plays minutes
// of game time.

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "../flow/level_fixture.hpp"
#include "flow/game_settings.hpp"

namespace sw {
namespace {

using fixture::CountRecords;
using fixture::FindRecord;
using fixture::kNotFound;
using nlohmann::json;

// What one run of the game left behind. exitCode stays -1 when the process did not exit by itself,
// for example when a signal ended it. prefs is a discarded JSON value when the file is missing or
// torn, so check is_object() before reading a key from it.
struct RunResult {
    int exitCode = -1;
    std::string out;
    std::string err;
    std::vector<json> records;
    json prefs;
};

// A file that does not exist reads as an empty string, so a caller that must tell the two apart
// has to ask the file system.
std::string ReadFile(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// Keeps the shell from splitting or expanding the text. The text must hold no single quote of its
// own, since that would end the quoting early.
std::string Quoted(const std::string& text) {
    return "'" + text + "'";
}

class AutoplayTest : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp overwrites the six X's in place, so after SetUp this string is the name of the
        // real folder.
        folder = ::testing::TempDir() + "/autoplay_test_XXXXXX";
        ASSERT_NE(mkdtemp(folder.data()), nullptr);
    }

    void TearDown() override { std::filesystem::remove_all(folder); }

    std::string Path(const char* name) const { return folder + "/" + name; }

    // Runs the game headless on a fresh preference file with the log written to the folder.
    RunResult Run(const std::string& arguments) const {
        // The arguments go in unquoted on purpose: the shell splits them into words. Nothing here
        // deletes an existing prefs.json, so a test can plant one before the call. Input comes
        // from /dev/null so that the game can never wait on a terminal.
        const std::string command =
            Quoted(SNIPWIRE_BINARY) + " --headless --prefs " + Quoted(Path("prefs.json")) +
            " --events " + Quoted(Path("log.jsonl")) + " " + arguments + " >" +
            Quoted(Path("stdout.txt")) + " 2>" + Quoted(Path("stderr.txt")) + " </dev/null";
        const int status = std::system(command.c_str());
        RunResult result;
        // system() returns a wait status and not the exit code: on Linux an exit with 2 arrives as
        // 512, and WEXITSTATUS turns it back into 2.
        result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        result.out = ReadFile(Path("stdout.txt"));
        result.err = ReadFile(Path("stderr.txt"));
        std::istringstream log(ReadFile(Path("log.jsonl")));
        std::vector<std::string> lines;
        for (std::string line; std::getline(log, line);) {
            lines.push_back(line);
        }
        result.records = fixture::ParseRecords(lines);
        // The last argument turns exceptions off, so bad text gives a discarded value that a test
        // can report instead of a throw.
        result.prefs = json::parse(ReadFile(Path("prefs.json")), nullptr, false);
        return result;
    }

    std::string folder;
};

// The layout record without its clock stamp.
json Layout(const json& record) {
    // A missing field becomes null here instead of throwing.
    return {{"items", record.value("items", json())}, {"end_z", record.value("end_z", json())}};
}

TEST_F(AutoplayTest, PlayingToWinWinsNearlyEveryLevelAndStoresTheProgress) {
    const RunResult run = Run("--autoplay --levels 20 --seconds 3000 --seed 11");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const size_t won = CountRecords(run.records, {{"type", "state"}, {"to", "Won"}});
    const size_t lost = CountRecords(run.records, {{"type", "state"}, {"to", "Lost"}});
    // Each of the 20 levels has to end in one of the two states, so a run cut short by its time
    // limit fails here.
    EXPECT_EQ(won + lost, 20u);
    EXPECT_GE(won, 18u);
    ASSERT_TRUE(run.prefs.is_object()) << ReadFile(Path("prefs.json"));
    // The stored count starts at 1 and grows by one for each win only: 18 wins and 2 losses store
    // 19.
    EXPECT_EQ(run.prefs.value(kLevelCountKey, 0), static_cast<int>(1 + won));
}

TEST_F(AutoplayTest, PlayingToLoseRetriesTheSameLayoutWithMoreTime) {
    const RunResult run = Run("--autoplay lose --levels 2 --seconds 300 --seed 4");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const std::vector<json>& records = run.records;
    EXPECT_EQ(CountRecords(records, {{"type", "state"}, {"to", "Won"}}), 0u);
    // The level limit counts levels played, not level numbers: both losses are of level 1, first
    // as attempt 1 and then as attempt 2.
    EXPECT_EQ(CountRecords(records, {{"type", "state"}, {"to", "Lost"}}), 2u);

    // In order: level 1 is played, lost and retried, and its replay starts.
    const json steps[] = {
        {{"type", "level"}, {"level", 1}},
        {{"type", "layout"}},
        {{"type", "analytics"}, {"event", "level_start"}, {"level", 1}, {"attempt", 1}},
        {{"type", "analytics"}, {"event", "level_fail"}, {"level", 1}, {"attempt", 1}},
        {{"type", "analytics"}, {"event", "level_restart"}, {"level", 1}, {"attempt", 2}},
        {{"type", "scene"}},
        {{"type", "level"}, {"level", 1}},
        {{"type", "layout"}},
        {{"type", "analytics"}, {"event", "level_start"}, {"level", 1}, {"attempt", 2}},
    };
    // at[i] is the index of the record that matched steps[i]. Each search starts one past the last
    // match, so other records may lie between two steps but the order must hold.
    std::vector<size_t> at;
    size_t from = 0;
    for (const json& step : steps) {
        const size_t found = FindRecord(records, step, from);
        ASSERT_NE(found, kNotFound) << "no " << step << " after record " << from;
        at.push_back(found);
        from = found + 1;
    }
    // Steps 1 and 7 are the layouts of the first try and of the replay.
    EXPECT_EQ(Layout(records[at[7]]), Layout(records[at[1]]));
    // Steps 0 and 6 are the level records of the two tries; the retry must get exactly 2 more on
    // its countdown.
    EXPECT_FLOAT_EQ(records[at[6]]["countdown"].get<float>(),
                    records[at[0]]["countdown"].get<float>() + 2.f);
    ASSERT_TRUE(run.prefs.is_object());
    // A loss does not move the stored level on.
    EXPECT_EQ(run.prefs.value(kLevelCountKey, 0), 1);
}

// Whatever level number the file holds, the level it gives can be won, and a hand-edited "7"
// or 7.0 goes on from level 7.
TEST_F(AutoplayTest, EveryStoredLevelNumberGivesAWinnableLevel) {
    // Each pair is the stored text and the count expected after one win, which is the stored
    // number plus one. The second case starts from the lowest 32-bit integer, and the quoted and
    // the fractional 7 both end at 8.
    const std::pair<const char*, int> cases[] = {
        {"-100000", -99999}, {"-2147483648", -2147483647}, {"\"7\"", 8}, {"7.0", 8}};
    for (const auto& [stored, next] : cases) {
        SCOPED_TRACE(stored);
        // Written anew for each case, because the run before has stored its own count. The stream
        // is a temporary, so the file is closed before the game starts.
        std::ofstream(Path("prefs.json")) << "{\"levelCount\": " << stored << "}\n";
        const RunResult run = Run("--autoplay --levels 1 --seconds 300 --seed 5");
        ASSERT_EQ(run.exitCode, 0) << run.err;
        EXPECT_EQ(CountRecords(run.records, {{"type", "state"}, {"to", "Won"}}), 1u);
        EXPECT_EQ(run.prefs.value(kLevelCountKey, 0), next);
    }
}

TEST_F(AutoplayTest, ABadAutoplayValueExitsWith2AndOneLineNamingIt) {
    struct BadCase {
        const char* arguments;
        const char* option;
    };
    const BadCase cases[] = {
        {"--autoplay win", "--autoplay"},
        {"--levels 0", "--levels"},
        {"--autoplay --input x", "--autoplay"},
    };
    for (const BadCase& c : cases) {
        SCOPED_TRACE(c.arguments);
        // The short time limit keeps the run brief if a bad value is ever accepted.
        const RunResult run = Run(std::string("--seconds 1 ") + c.arguments);
        EXPECT_EQ(run.exitCode, 2);
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(run.err.rfind("error: ", 0), 0u) << run.err;
        // The first line break must also be the last character, which makes it exactly one line.
        // Empty output would pass this comparison, as both sides wrap to the same value, but the
        // prefix check above fails on it.
        EXPECT_EQ(run.err.find('\n'), run.err.size() - 1) << run.err;
        EXPECT_NE(run.err.find(c.option), std::string::npos) << run.err;
        // The arguments must be refused before the log is opened, so no file may appear.
        EXPECT_FALSE(std::filesystem::exists(Path("log.jsonl")));
    }
}

}  // namespace
}  // namespace sw
