// A first launch played through the lobby by the built game: an empty preference file, a name
// typed by a script line and Go pressed, and the run goes on into level 1.

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace {

std::string Quoted(const std::string& text) {
    return "'" + text + "'";
}

// Parses one JSON record per line. A malformed line throws and so fails the test, while a missing
// file gives an empty list, which leaves the positions searched for below at -1.
std::vector<nlohmann::json> ReadLog(const std::string& path) {
    std::vector<nlohmann::json> records;
    std::ifstream file(path);
    for (std::string line; std::getline(file, line);) {
        records.push_back(nlohmann::json::parse(line));
    }
    return records;
}

TEST(LobbyRunTest, AFirstLaunchGoesThroughTheLobbyIntoLevelOne) {
    std::string folder = ::testing::TempDir() + "/lobby_run_XXXXXX";
    ASSERT_NE(mkdtemp(folder.data()), nullptr);
    const std::string prefs = folder + "/prefs.json";
    const std::string script = folder + "/script.txt";
    const std::string events = folder + "/events.jsonl";
    std::ofstream(prefs) << "{}\n";
    std::ofstream(script) << "0.3 type Ada\n"
                             "0.5 button go\n";
    const std::string command = Quoted(SNIPWIRE_BINARY) +
                                " --headless --seed 7 --scene 0 --seconds 8 --prefs " +
                                Quoted(prefs) + " --input " + Quoted(script) + " --events " +
                                Quoted(events) + " >/dev/null 2>&1 </dev/null";
    // Blocks until the game has exited, so the log and the preference file are complete when they
    // are read below.
    const int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status));
    ASSERT_EQ(WEXITSTATUS(status), 0);

    // Positions in the log, with -1 meaning not seen. The scene and level positions keep their
    // first match, while the name keeps its last.
    int nameStored = -1;
    int gameplayLoaded = -1;
    int levelStarted = -1;
    const std::vector<nlohmann::json> records = ReadLog(events);
    for (size_t i = 0; i < records.size(); ++i) {
        const nlohmann::json& r = records[i];
        // `type` has to be tested first: the records are const, and reading an absent key with
        // `[]` on a const JSON object is undefined. The short-circuit keeps `key` and `value` from
        // being read on other kinds of record.
        if (r["type"] == "prefs" && r["key"] == "playerName" && r["value"] == "Ada") {
            nameStored = static_cast<int>(i);
        }
        if (r["type"] == "scene" && r["index"] == 1 && gameplayLoaded < 0) {
            gameplayLoaded = static_cast<int>(i);
        }
        if (r["type"] == "analytics" && r["event"] == "level_start" && levelStarted < 0) {
            levelStarted = static_cast<int>(i);
            EXPECT_EQ(r["level"], 1);
        }
    }
    // Needed beside the two order checks, since a name that was never stored would leave -1 here
    // and any later position would still compare greater.
    EXPECT_GE(nameStored, 0);
    EXPECT_GT(gameplayLoaded, nameStored);
    EXPECT_GT(levelStarted, gameplayLoaded);

    const nlohmann::json stored = nlohmann::json::parse(std::ifstream(prefs));
    EXPECT_EQ(stored["playerName"], "Ada");
    EXPECT_EQ(stored["levelCount"], 1);
    std::filesystem::remove_all(folder);
}

}  // namespace
