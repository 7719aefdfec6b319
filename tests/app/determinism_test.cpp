// Runs the built game binary as a player or a CI job would, so that what is checked here is
// the whole path from the command line to the event log file.

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include <gtest/gtest.h>

namespace {

// exitCode stays -1 if the game was ended by a signal instead of exiting.
struct RunResult {
    int exitCode = -1;
    std::string out;
    std::string err;
};

// Gives an empty string for a missing file, which is why the log comparison below also checks that
// the log is not empty.
std::string ReadFile(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

std::string MakeTempFolder() {
    std::string pattern = ::testing::TempDir() + "/determinism_test_XXXXXX";
    // EXPECT and not ASSERT, because ASSERT returns without a value and cannot be used in a
    // function that returns a string.
    EXPECT_NE(mkdtemp(pattern.data()), nullptr);
    return pattern;
}

// For shell words; the text itself must not contain a single quote.
std::string Quoted(const std::string& text) {
    return "'" + text + "'";
}

// The arguments are given as shell words; output goes to files in folder.
RunResult RunGame(const std::string& arguments, const std::string& folder) {
    // The names are fixed, so a second call with the same folder overwrites the output of the
    // first.
    const std::string out = folder + "/stdout.txt";
    const std::string err = folder + "/stderr.txt";
    const std::string command = Quoted(SNIPWIRE_BINARY) + " " + arguments + " >" + Quoted(out) +
                                " 2>" + Quoted(err) + " </dev/null";
    const int status = std::system(command.c_str());
    RunResult result;
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    result.out = ReadFile(out);
    result.err = ReadFile(err);
    return result;
}

TEST(DeterminismTest, TheSameSeedAndScriptGiveTheSameLogByteForByte) {
    const std::string folder = MakeTempFolder();
    const std::string script = folder + "/script.txt";
    // Each line is a time in seconds, an action and its arguments. Together they cover a tap, a
    // drag from 100 to 700 across the screen, and a button name that matches nothing. The file is
    // closed at the end of this statement, before the game reads it.
    std::ofstream(script) << "0.2 tap 540 300\n"
                             "0.5 press 100 900\n"
                             "0.75 move 700 900\n"
                             "1 release\n"
                             "1.5 button NoSuchButton\n";

    std::string logs[2];
    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE(run);
        // Each run gets a folder and a preference file of its own; with a shared one, whatever the
        // first run saved could change the second.
        const std::string runFolder = folder + "/run" + std::to_string(run);
        std::filesystem::create_directory(runFolder);
        const std::string events = runFolder + "/a.jsonl";
        const RunResult result = RunGame("--headless --seed 7 --seconds 3 --prefs " +
                                             Quoted(runFolder + "/prefs/prefs.json") + " --input " +
                                             Quoted(script) + " --events " + Quoted(events),
                                         runFolder);
        EXPECT_EQ(result.exitCode, 0) << result.err;
        logs[run] = ReadFile(events);
    }
    // Two empty logs would compare equal, so the log must first be shown to hold something,
    // including a scene load.
    EXPECT_FALSE(logs[0].empty());
    EXPECT_NE(logs[0].find("\"type\":\"scene\""), std::string::npos) << logs[0];
    EXPECT_EQ(logs[0], logs[1]);
}

TEST(DeterminismTest, ABadArgumentExitsWith2AndOneLineOnStderr) {
    const std::string folder = MakeTempFolder();
    const std::string events = Quoted(folder + "/events.jsonl");
    const std::string badArguments[] = {
        "--seed abc",       "--seconds 0", "--fps 0",
        "--no-such-option", "stray",       "--input " + Quoted(folder + "/missing.txt"),
    };
    // Each entry is added to the end of a command line that is otherwise complete. The last one is
    // well formed but names a script that does not exist, so an unreadable input file must be
    // refused just like a malformed value.
    for (const std::string& bad : badArguments) {
        SCOPED_TRACE(bad);
        const RunResult result =
            RunGame("--headless --seed 7 --seconds 1 --events " + events + " " + bad, folder);
        EXPECT_EQ(result.exitCode, 2);
        EXPECT_EQ(result.out, "");
        EXPECT_EQ(result.err.rfind("error: ", 0), 0u) << result.err;
        // Exactly one line: the first line break is the last character.
        EXPECT_EQ(result.err.find('\n'), result.err.size() - 1) << result.err;
        // A refused command line must not create the log, so the check has to come before the file
        // is opened.
        EXPECT_FALSE(std::filesystem::exists(folder + "/events.jsonl"));
    }
}

}  // namespace
