// Engine work that should change nothing the player sees (a faster trigger pass, pooling,
// caching) is held to that here: a fixed-seed 20-level autoplay run must write the very log it
// wrote before, byte for byte. When a change of the game's behaviour is meant, run
//   snipwire --headless --autoplay --levels 20 --seconds 100000 --seed 1 --events log.jsonl
// on a fresh preference file and put the digest this test prints in its place.

#include <sys/wait.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include <gtest/gtest.h>

namespace {

// FNV-1a, 64 bits, of the whole log file.
constexpr uint64_t kTwentyLevelLogDigest = 0x704161627c9d2ed1;
constexpr size_t kTwentyLevelLogBytes = 117724;

uint64_t Fnv1a(const std::string& bytes) {
    uint64_t hash = 0xcbf29ce484222325;
    for (const unsigned char byte : bytes) {
        hash = (hash ^ byte) * 0x100000001b3;
    }
    return hash;
}

std::string Quoted(const std::string& text) {
    return "'" + text + "'";
}

TEST(EventLogDigestTest, TwentyAutoplayedLevelsWriteTheCommittedLog) {
    std::string folder = ::testing::TempDir() + "/event_log_digest_XXXXXX";
    ASSERT_NE(mkdtemp(folder.data()), nullptr);
    const std::string events = folder + "/log.jsonl";
    const std::string command = Quoted(SNIPWIRE_BINARY) +
                                " --headless --autoplay --levels 20 --seconds 100000 --seed 1"
                                " --prefs " +
                                Quoted(folder + "/prefs.json") + " --events " + Quoted(events) +
                                " >/dev/null 2>" + Quoted(folder + "/stderr.txt") + " </dev/null";
    const int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << command;

    std::ifstream file(events, std::ios::binary);
    const std::string log{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    EXPECT_EQ(log.size(), kTwentyLevelLogBytes);
    EXPECT_EQ(Fnv1a(log), kTwentyLevelLogDigest)
        << "digest 0x" << std::hex << Fnv1a(log) << "; the log is kept in " << events;
    if (!HasFailure()) {
        std::filesystem::remove_all(folder);
    }
}

}  // namespace
