#include "backend/common/file_prefs_storage.hpp"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "platform/event_log.hpp"
#include "platform/prefs.hpp"

namespace sw {
namespace {

namespace fs = std::filesystem;

const std::string kOld = "{\n  \"level\": 1\n}\n";
const std::string kNew = "{\n  \"level\": 2\n}\n";
const std::string kTorn = kNew.substr(0, kNew.size() / 2);

void WriteText(const fs::path& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

std::optional<std::string> ReadText(const fs::path& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        return std::nullopt;
    }
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

class FilePrefsStorageTest : public testing::Test {
  protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "prefs_test_XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir = pattern;
        path = dir / "prefs.json";
    }
    void TearDown() override {
        std::error_code ignored;
        fs::remove_all(dir, ignored);
    }

    fs::path Sibling(const char* suffix) const { return path.string() + suffix; }

    // Loads through Prefs and returns the stored level, or -1 for defaults.
    int LoadedLevel(EventLog* log = nullptr) {
        FilePrefsStorage storage(path.string());
        Prefs prefs(storage, log);
        prefs.Load();
        return prefs.GetInt("level", -1);
    }

    fs::path dir;
    fs::path path;
};

TEST_F(FilePrefsStorageTest, WritesReplaceTheFileAndKeepTheLastAsBackup) {
    FilePrefsStorage storage(path.string());
    EXPECT_EQ(storage.Read(), std::nullopt);
    EXPECT_EQ(storage.ReadBackup(), std::nullopt);

    ASSERT_TRUE(storage.Write(kOld));
    EXPECT_EQ(storage.Read(), kOld);
    EXPECT_EQ(storage.ReadBackup(), std::nullopt);

    ASSERT_TRUE(storage.Write(kNew));
    EXPECT_EQ(storage.Read(), kNew);
    EXPECT_EQ(storage.ReadBackup(), kOld);
    EXPECT_FALSE(fs::exists(Sibling(".tmp")));
}

TEST_F(FilePrefsStorageTest, PrefsRoundTripThroughTheFile) {
    {
        FilePrefsStorage storage(path.string());
        Prefs prefs(storage, nullptr);
        prefs.Load();
        prefs.SetInt("level", 3);
        prefs.SetFloat("volume", 0.75f);
        prefs.SetString("name", "Ana");
    }
    FilePrefsStorage storage(path.string());
    Prefs prefs(storage, nullptr);
    prefs.Load();
    EXPECT_EQ(prefs.GetInt("level"), 3);
    EXPECT_EQ(prefs.GetFloat("volume"), 0.75f);
    EXPECT_EQ(prefs.GetString("name"), "Ana");
}

TEST_F(FilePrefsStorageTest, CreatesMissingParentDirectories) {
    fs::path nested = dir / "a" / "b" / "prefs.json";
    FilePrefsStorage storage(nested.string());
    ASSERT_TRUE(storage.Write(kOld));
    EXPECT_EQ(ReadText(nested), kOld);
}

TEST_F(FilePrefsStorageTest, UnwritableLocationFailsCleanly) {
    // A file where a directory should be blocks even root, unlike permission bits.
    WriteText(dir / "blocker", "x");
    FilePrefsStorage storage((dir / "blocker" / "prefs.json").string());
    EXPECT_FALSE(storage.Write(kOld));
    EXPECT_EQ(storage.Read(), std::nullopt);

    EventLog log;
    Prefs prefs(storage, &log);
    prefs.Load();
    prefs.SetInt("level", 5);
    EXPECT_EQ(prefs.GetInt("level"), 5);
    ASSERT_EQ(log.OfType("log").size(), 1u);
}

struct CrashCase {
    const char* name;
    // The files as a crash left them; nullopt for a file that is absent.
    std::optional<std::string> main;
    std::optional<std::string> backup;
    std::optional<std::string> temp;
    int expectedLevel;
};

class FilePrefsCrashTest : public FilePrefsStorageTest,
                           public testing::WithParamInterface<CrashCase> {};

TEST_P(FilePrefsCrashTest, LoadingGivesTheOldOrTheNewValues) {
    const CrashCase& c = GetParam();
    auto plant = [](const fs::path& file, const std::optional<std::string>& text) {
        if (text) {
            WriteText(file, *text);
        }
    };
    plant(path, c.main);
    plant(Sibling(".bak"), c.backup);
    plant(Sibling(".tmp"), c.temp);

    EXPECT_EQ(LoadedLevel(), c.expectedLevel);

    // Saving afterwards must work and leave a readable store behind.
    FilePrefsStorage storage(path.string());
    Prefs prefs(storage, nullptr);
    prefs.Load();
    prefs.SetInt("level", 9);
    EXPECT_EQ(LoadedLevel(), 9);
    EXPECT_FALSE(fs::exists(Sibling(".tmp")));
}

INSTANTIATE_TEST_SUITE_P(
    States, FilePrefsCrashTest,
    testing::Values(CrashCase{"TornTemporary", kOld, std::nullopt, kTorn, 1},
                    CrashCase{"EmptyTemporary", kOld, std::nullopt, "", 1},
                    CrashCase{"TemporaryWrittenBeforeAnyRename", kOld, std::nullopt, kNew, 1},
                    CrashCase{"BetweenTheTwoRenames", std::nullopt, kOld, kNew, 1},
                    CrashCase{"AfterTheSwap", kNew, kOld, std::nullopt, 2},
                    CrashCase{"TornMainFromAnotherWriter", kTorn, kOld, std::nullopt, 1},
                    CrashCase{"FirstWriteNeverLanded", std::nullopt, std::nullopt, kTorn, -1}),
    [](const testing::TestParamInfo<CrashCase>& info) { return info.param.name; });

TEST_F(FilePrefsStorageTest, CorruptFileIsKeptAsBadAndDefaultsUsed) {
    WriteText(path, "{\"level\": 4,");
    WriteText(Sibling(".bad"), "older bad");
    EventLog log;
    EXPECT_EQ(LoadedLevel(&log), -1);
    EXPECT_EQ(log.OfType("log").size(), 1u);
    EXPECT_EQ(ReadText(Sibling(".bad")), "{\"level\": 4,");
    EXPECT_FALSE(fs::exists(path));
}

TEST_F(FilePrefsStorageTest, CorruptFileFallsBackToTheBackupThatLaterWritesKeep) {
    WriteText(path, "\xff\xfe garbage");
    WriteText(Sibling(".bak"), kOld);
    FilePrefsStorage storage(path.string());
    EventLog log;
    Prefs prefs(storage, &log);
    prefs.Load();
    EXPECT_EQ(prefs.GetInt("level"), 1);
    EXPECT_EQ(log.OfType("log").size(), 1u);

    prefs.SetInt("level", 2);
    EXPECT_EQ(ReadText(path).value_or(""), kNew);
    EXPECT_EQ(ReadText(Sibling(".bad")), "\xff\xfe garbage");
}

TEST(DefaultPrefsPathTest, FollowsXdgThenHomeThenTheWorkingDirectory) {
    struct Case {
        const char* xdg;
        const char* home;
        const char* expected;
    };
    const Case cases[] = {
        {"/x/config", "/home/ana", "/x/config/snipwire/prefs.json"},
        {nullptr, "/home/ana", "/home/ana/.config/snipwire/prefs.json"},
        {"", "/home/ana", "/home/ana/.config/snipwire/prefs.json"},
        {"relative/config", "/home/ana", "/home/ana/.config/snipwire/prefs.json"},
        {nullptr, nullptr, "./snipwire-prefs.json"},
        {nullptr, "", "./snipwire-prefs.json"},
    };
    auto saved = [](const char* name) -> std::optional<std::string> {
        const char* value = std::getenv(name);
        return value ? std::optional<std::string>(value) : std::nullopt;
    };
    auto put = [](const char* name, const char* value) {
        if (value) {
            setenv(name, value, 1);
        } else {
            unsetenv(name);
        }
    };
    std::optional<std::string> xdg = saved("XDG_CONFIG_HOME");
    std::optional<std::string> home = saved("HOME");
    for (const Case& c : cases) {
        put("XDG_CONFIG_HOME", c.xdg);
        put("HOME", c.home);
        EXPECT_EQ(DefaultPrefsPath(), c.expected) << (c.xdg ? c.xdg : "(unset)");
    }
    put("XDG_CONFIG_HOME", xdg ? xdg->c_str() : nullptr);
    put("HOME", home ? home->c_str() : nullptr);
}

}  // namespace
}  // namespace sw
