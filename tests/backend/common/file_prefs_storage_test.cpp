/*
 * Tests the preference store on real files in a temporary folder, both directly and through Prefs,
 * which loads from it and saves on every set. A store is a main file with siblings: ".tmp" while
 * writing, ".bak" for the text before the last save and ".bad" for a main file that could not be
 * used. The tests plant these files in the states that a crash, a corrupt file, missing
 * permissions or an odd path can leave, then check what is loaded and what a later save leaves on
 * disk. The default location of the file is checked at the end.
 */
#include "backend/common/file_prefs_storage.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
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

// Spelled exactly as Prefs writes a single level, with its indent and final line break, because
// some tests compare what a save wrote with these texts byte for byte.
const std::string kOld = "{\n  \"level\": 1\n}\n";
const std::string kNew = "{\n  \"level\": 2\n}\n";
// The first 8 of 17 bytes, which stop in the middle of the key and so cannot parse. It is built
// from kNew and must stay below it.
const std::string kTorn = kNew.substr(0, kNew.size() / 2);

void WriteText(const fs::path& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

// Keeps a missing file (nullopt) apart from an empty one (an empty string), which the checks on
// absent backups rely on.
std::optional<std::string> ReadText(const fs::path& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        return std::nullopt;
    }
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

// Gives each test an empty folder and the path of a preference file that does not exist yet.
class FilePrefsStorageTest : public testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "prefs_test_XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir = pattern;
        path = dir / "prefs.json";
    }
    void TearDown() override {
        // The form with an error code does not throw, so a failed clean-up cannot turn into a test
        // failure.
        std::error_code ignored;
        fs::remove_all(dir, ignored);
    }

    // Adds the suffix to the full name, giving prefs.json.bak; the .json ending is not replaced.
    fs::path Sibling(const char* suffix) const { return path.string() + suffix; }

    // Loads through Prefs and returns the stored level, or -1 for defaults.
    int LoadedLevel(EventLog* log = nullptr) {
        // Built anew on each call, so the level can only come from the disk and not from an
        // earlier object's memory.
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
    // There is no backup until a second write has something to keep: the first write leaves none,
    // and the second turns the first text into the backup.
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
        // This pair is gone before the second one below loads, so the values checked there must
        // have gone through the file.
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
    // Neither "a" nor "b" exists, so the write has to create both levels.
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
    // A value that cannot be saved still holds for the session. The load and the failed save
    // together may log only one record.
    EXPECT_EQ(prefs.GetInt("level"), 5);
    ASSERT_EQ(log.OfType("log").size(), 1u);
}

// One state of the three files at start-up and the level that loading must give, with -1 for
// defaults. The name becomes part of the test's name.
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
    // An empty string makes an empty file, while nullopt leaves the file absent; the table needs
    // both.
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
    // The save starts from whatever the crash left, including a stale temporary file, which must
    // be gone afterwards.
    prefs.SetInt("level", 9);
    EXPECT_EQ(LoadedLevel(), 9);
    EXPECT_FALSE(fs::exists(Sibling(".tmp")));
}

// Level 1 is the old text and 2 the new. A temporary file is never loaded, not even a complete
// one: between the two renames the main file is gone and the temporary holds level 2, yet the
// backup's level 1 is expected. The new level counts only once it is in the main file. With
// nothing but a torn temporary file the defaults apply.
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
    // An earlier set-aside file is there already, and the newer corrupt text must take its place.
    WriteText(Sibling(".bad"), "older bad");
    EventLog log;
    EXPECT_EQ(LoadedLevel(&log), -1);
    EXPECT_EQ(log.OfType("log").size(), 1u);
    EXPECT_EQ(ReadText(Sibling(".bad")), "{\"level\": 4,");
    // The corrupt file is moved and not copied, so nothing is left at the main path.
    EXPECT_FALSE(fs::exists(path));
}

TEST_F(FilePrefsStorageTest, CorruptFileFallsBackToTheBackupThatLaterWritesKeep) {
    // These bytes can begin no JSON text, so the load has to turn to the backup.
    WriteText(path, "\xff\xfe garbage");
    WriteText(Sibling(".bak"), kOld);
    FilePrefsStorage storage(path.string());
    EventLog log;
    Prefs prefs(storage, &log);
    prefs.Load();
    EXPECT_EQ(prefs.GetInt("level"), 1);
    EXPECT_EQ(log.OfType("log").size(), 1u);

    prefs.SetInt("level", 2);
    // The session went on from the backup's values, and the save made a new main file, while the
    // corrupt text stays in ".bad".
    EXPECT_EQ(ReadText(path).value_or(""), kNew);
    EXPECT_EQ(ReadText(Sibling(".bad")), "\xff\xfe garbage");
}

// What a save must never do to something that is not a preference file: follow the table of
// hostile paths through a whole session (load, then two saves, the second of which used to
// overwrite the backup the first had made).
enum class Hostile { Directory, Fifo, NullDevice, ZeroDevice, SymlinkToDevice };

class FilePrefsHostileTest : public FilePrefsStorageTest,
                             public testing::WithParamInterface<Hostile> {
protected:
    // A device node of our own when we may make one, so that a faulty save can only harm the
    // test's folder; otherwise the system's, which an unprivileged save cannot replace.
    fs::path Device(unsigned minor, const char* name) {
        // Making a device node takes root. Minor number 3 under major 1 is the null device and 5
        // the zero device on Linux.
        if (geteuid() == 0) {
            const fs::path node = dir / name;
            EXPECT_EQ(mknod(node.c_str(), S_IFCHR | 0666, makedev(1, minor)), 0);
            return node;
        }
        return minor == 3 ? "/dev/null" : "/dev/zero";
    }
    // Puts the given kind of object where the preference file should be. An ASSERT that fails in
    // here leaves only this helper, and the test body goes on.
    void Plant(Hostile kind) {
        switch (kind) {
            case Hostile::Directory:
                fs::create_directory(path);
                // A file inside shows later whether the directory was emptied or replaced.
                WriteText(path / "inside", "keep me");
                break;
            case Hostile::Fifo:
                ASSERT_EQ(mkfifo(path.c_str(), 0644), 0);
                break;
            case Hostile::NullDevice:
            case Hostile::ZeroDevice:
                if (geteuid() == 0) {
                    ASSERT_EQ(mknod(path.c_str(), S_IFCHR | 0666,
                                    makedev(1, kind == Hostile::NullDevice ? 3 : 5)),
                              0);
                } else {
                    // Without root the path is a link to the system's device, so the type noted by
                    // the test is then a symlink and not a character device.
                    fs::create_symlink(kind == Hostile::NullDevice ? "/dev/null" : "/dev/zero",
                                       path);
                }
                break;
            case Hostile::SymlinkToDevice:
                fs::create_symlink(Device(5, "zero"), path);
                break;
        }
    }
    // The kind of file at the path, not followed.
    fs::file_type TypeAtPath() const { return fs::symlink_status(path).type(); }
};

TEST_P(FilePrefsHostileTest, IsNeitherReadNorReplaced) {
    Plant(GetParam());
    const fs::file_type before = TypeAtPath();
    EventLog log;
    FilePrefsStorage storage(path.string());
    Prefs prefs(storage, &log);
    // Opening a FIFO that has no writer would block, and reading the zero device would never reach
    // an end. The load must therefore look at the kind of file first and refuse within moments.
    const auto start = std::chrono::steady_clock::now();
    prefs.Load();
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
    std::string why;
    // The refusal has a fault kind of its own, and the reason names the path so that a player can
    // find it.
    EXPECT_EQ(storage.LastReadFault(why), StoreFault::Untouchable);
    EXPECT_NE(why.find(path.string()), std::string::npos) << why;

    // Two saves, because the second one is the first that would have an earlier save to back up.
    // Both values must still count in memory.
    prefs.SetInt("level", 7);
    prefs.SetInt("level", 8);
    EXPECT_EQ(prefs.GetInt("level"), 8);
    EXPECT_EQ(TypeAtPath(), before);
    EXPECT_FALSE(storage.Write(kNew));
    for (const char* suffix : {".tmp", ".bak", ".bad"}) {
        // Asks about the name itself without following it, so even a dangling link left behind
        // would be seen.
        EXPECT_FALSE(fs::exists(fs::symlink_status(Sibling(suffix)))) << suffix;
    }
    if (GetParam() == Hostile::Directory) {
        EXPECT_EQ(ReadText(path / "inside"), "keep me");
    }
    // The refused load and both unsaved changes share a single log record.
    ASSERT_EQ(log.OfType("log").size(), 1u);
}

std::string HostileName(const testing::TestParamInfo<Hostile>& info) {
    // Indexed by the enum's value, so the order must match Hostile. Test names allow only letters,
    // digits and underscores.
    const char* const names[] = {"Directory", "Fifo", "NullDevice", "ZeroDevice",
                                 "SymlinkToDevice"};
    return names[static_cast<int>(info.param)];
}

INSTANTIATE_TEST_SUITE_P(Paths, FilePrefsHostileTest,
                         testing::Values(Hostile::Directory, Hostile::Fifo, Hostile::NullDevice,
                                         Hostile::ZeroDevice, Hostile::SymlinkToDevice),
                         HostileName);

TEST_F(FilePrefsStorageTest, ASymlinkIsFollowedAndItsTargetReplaced) {
    // The target gets a folder of its own, so a backup placed beside the link could not be
    // mistaken for one placed beside the target.
    fs::create_directory(dir / "real");
    const fs::path target = dir / "real" / "store.json";
    WriteText(target, kOld);
    fs::create_symlink(target, path);
    {
        FilePrefsStorage storage(path.string());
        Prefs prefs(storage, nullptr);
        prefs.Load();
        EXPECT_EQ(prefs.GetInt("level"), 1);
        prefs.SetInt("level", 2);
    }
    // The save has to work on the resolved path: a rename over the link itself would turn it into
    // a plain file and leave the target old. The backup belongs next to the target as well.
    EXPECT_TRUE(fs::is_symlink(path));
    EXPECT_EQ(ReadText(target).value_or(""), kNew);
    EXPECT_EQ(ReadText(target.string() + ".bak"), kOld);
    EXPECT_EQ(LoadedLevel(), 2);
}

// Runs body as an unprivileged user when we are root (root reads any file), else as we are;
// returns what body returned.
int AsUnprivileged(const std::function<int()>& body) {
    // Without root the permission bits already apply, so no second process is needed.
    if (geteuid() != 0) {
        return body();
    }
    const pid_t child = fork();
    if (child == 0) {
        // The group is changed first, because after setuid the process may no longer do so. _exit
        // skips the clean-up that belongs to the parent's copy of the test program. The result
        // travels as an exit status and must lie from 0 to 255; 99 means that the rights could not
        // be dropped, and 98 below that the child did not exit normally.
        _exit(setgid(65534) == 0 && setuid(65534) == 0 ? body() : 99);
    }
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 98;
}

TEST_F(FilePrefsStorageTest, AnUnreadableFileIsKeptAndNeverOverwritten) {
    WriteText(path, "{\"level\": 7}\n");
    WriteText(Sibling(".bak"), kOld);
    ASSERT_EQ(chmod(path.c_str(), 0), 0);
    // mkdtemp makes the folder private to its owner. Opened up like this, the unprivileged child
    // could rename or replace the files in it, so only the store's own restraint keeps them. The
    // backup is made readable for the same child.
    ASSERT_EQ(chmod(dir.c_str(), 0777), 0);
    ASSERT_EQ(chmod(Sibling(".bak").c_str(), 0666), 0);
    const int level = AsUnprivileged([this] {
        FilePrefsStorage storage(path.string());
        Prefs prefs(storage, nullptr);
        prefs.Load();
        // Returned and checked outside, since an expectation that fails in the forked child would
        // not reach the parent's result.
        const int loaded = prefs.GetInt("level", -1);
        prefs.SetInt("level", loaded + 1);
        // The saves would be levels 2 and 3, and neither may reach the disk while the unreadable
        // main file is in the way.
        prefs.SetInt("level", loaded + 2);
        return loaded;
    });
    // The backup's level is played; the unreadable level 7 and the backup both survive.
    EXPECT_EQ(level, 1);
    // Gives the read right back so that the check below also works without root.
    ASSERT_EQ(chmod(path.c_str(), 0644), 0);
    EXPECT_EQ(ReadText(path), "{\"level\": 7}\n");
    EXPECT_EQ(ReadText(Sibling(".bak")), kOld);
}

TEST_F(FilePrefsStorageTest, AFileOverTheSizeCapIsSetAsideUnread) {
    WriteText(Sibling(".bak"), kOld);
    {
        // Sparse, so 200 MB cost no disk; reading it whole is what must not happen.
        const int fd = open(path.c_str(), O_WRONLY | O_CREAT, 0644);
        ASSERT_GE(fd, 0);
        // 200 << 20 is 209715200 bytes, far over the cap of 1 MiB.
        ASSERT_EQ(ftruncate(fd, 200 << 20), 0);
        close(fd);
    }
    EventLog log;
    EXPECT_EQ(LoadedLevel(&log), 1);
    // The whole length must arrive in ".bad", which shows that the file was moved as it was and
    // not cut or rewritten. The level came from the backup.
    EXPECT_EQ(fs::file_size(Sibling(".bad")), 200u << 20);
    ASSERT_EQ(log.OfType("log").size(), 1u);
    EXPECT_NE(log.OfType("log")[0]["text"].get<std::string>().find("larger than 1 MiB"),
              std::string::npos);

    // Right at the cap the file is still read (and here found not to be JSON).
    WriteText(path, std::string(FilePrefsStorage::kMaxBytes, ' ') + "{}");
    FilePrefsStorage storage(path.string());
    // The two brackets after kMaxBytes blanks make the file two bytes too long, so no text is
    // returned.
    EXPECT_EQ(storage.Read(), std::nullopt);
    // Two blanks fewer give exactly kMaxBytes, which is still allowed: the cap itself is
    // inclusive.
    WriteText(path, std::string(FilePrefsStorage::kMaxBytes - 2, ' ') + "{}");
    EXPECT_TRUE(storage.Read().has_value());
}

TEST_F(FilePrefsStorageTest, TheLiveFileIsNeverMovedAwayAndTheBackupIsItsOldText) {
    FilePrefsStorage storage(path.string());
    ASSERT_TRUE(storage.Write(kOld));
    struct stat before {};
    // The inode number is noted before the second save, because equal text alone could not tell
    // the old file from a copy of it.
    ASSERT_EQ(stat(path.c_str(), &before), 0);
    ASSERT_TRUE(storage.Write(kNew));
    // The backup is the old file itself, linked before the new one was renamed over it.
    struct stat backup {};
    ASSERT_EQ(stat(Sibling(".bak").c_str(), &backup), 0);
    EXPECT_EQ(backup.st_ino, before.st_ino);
    EXPECT_EQ(ReadText(Sibling(".bak")), kOld);
    EXPECT_FALSE(fs::exists(Sibling(".bak.tmp")));
}

// A save takes over the older backup's file for the new text (freeing it and making a new one
// costs a discard on some disks): what it held before must not show through, and a file that
// has another name besides the backup is never written into.
TEST_F(FilePrefsStorageTest, TheOlderBackupsFileCarriesTheNextTextAndNothingOfItsOwn) {
    // Longer than the texts written after it, so if the reused file were not cut to length, the
    // tail of this one would show behind the new text.
    const std::string longer = "{\n  \"level\": 1,\n  \"name\": \"a much longer name\"\n}\n";
    FilePrefsStorage storage(path.string());
    ASSERT_TRUE(storage.Write(longer));
    struct stat first {};
    ASSERT_EQ(stat(path.c_str(), &first), 0);
    ASSERT_TRUE(storage.Write(kOld));
    // By the third save the first file has become the backup. It is then taken over for the new
    // text and renamed into place, so the live file has the first file's inode again, and kOld's
    // file becomes the backup.
    ASSERT_TRUE(storage.Write(kNew));
    struct stat live {};
    ASSERT_EQ(stat(path.c_str(), &live), 0);
    EXPECT_EQ(live.st_ino, first.st_ino);
    EXPECT_EQ(ReadText(path), kNew);
    EXPECT_EQ(ReadText(Sibling(".bak")), kOld);
    EXPECT_FALSE(fs::exists(Sibling(".tmp")));
    EXPECT_FALSE(fs::exists(Sibling(".bak.tmp")));

    // The backup's file has a second name now: that name keeps its text.
    const fs::path kept = dir / "kept.json";
    // The next save would like to reuse the backup's file, which now holds kOld under two names.
    // Writing into it would change kept.json too, so the save has to use another file.
    fs::create_hard_link(Sibling(".bak"), kept);
    ASSERT_TRUE(storage.Write(longer));
    EXPECT_EQ(ReadText(kept), kOld);
    EXPECT_EQ(ReadText(path), longer);
    EXPECT_EQ(ReadText(Sibling(".bak")), kNew);
    EXPECT_EQ(LoadedLevel(), 1);
}

TEST(DefaultPrefsPathTest, FollowsXdgThenHomeThenTheWorkingDirectory) {
    struct Case {
        const char* xdg;
        const char* home;
        const char* expected;
    };
    // An empty or relative XDG_CONFIG_HOME counts as unset, and so does an empty HOME. With
    // neither usable, the file goes into the working directory under a name that carries the
    // game's own, since no folder does so there.
    const Case cases[] = {
        {"/x/config", "/home/ana", "/x/config/snipwire/prefs.json"},
        {nullptr, "/home/ana", "/home/ana/.config/snipwire/prefs.json"},
        {"", "/home/ana", "/home/ana/.config/snipwire/prefs.json"},
        {"relative/config", "/home/ana", "/home/ana/.config/snipwire/prefs.json"},
        {nullptr, nullptr, "./snipwire-prefs.json"},
        {nullptr, "", "./snipwire-prefs.json"},
    };
    // Copies the value at once, because the pointer from getenv may not outlive the next setenv.
    // An unset variable stays apart from an empty one, so it can be restored exactly.
    auto saved = [](const char* name) -> std::optional<std::string> {
        const char* value = std::getenv(name);
        return value ? std::optional<std::string>(value) : std::nullopt;
    };
    auto put = [](const char* name, const char* value) {
        // A null value removes the variable; an empty string sets it to empty. The table has cases
        // for both.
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
    // The environment belongs to the whole process, so later tests would see the last case's
    // values if these were not put back.
    put("XDG_CONFIG_HOME", xdg ? xdg->c_str() : nullptr);
    put("HOME", home ? home->c_str() : nullptr);
}

}  // namespace
}  // namespace sw
