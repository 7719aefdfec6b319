/*
 * Pins down how Prefs keeps typed values as JSON text in a storage: what survives a reload, how
 * the getters convert, and what happens to damaged, missing or unwritable stores.
 * MemoryPrefsStorage stands for the disk; tests preset its stored text, backup or fault, call
 * Load, and then look at the values, at the text written back and at what was set aside. Setters
 * write at once, so a second Prefs on the same storage sees the change after its own Load. An
 * optional EventLog collects the messages, and their number is part of the behaviour under test.
 */
#include "platform/prefs.hpp"

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "platform/event_log.hpp"

namespace sw {
namespace {

// Picks the text of the "log" records in order. A record without a text gives an empty string, so
// it still counts towards the number of lines.
std::vector<std::string> LogTexts(const EventLog& log) {
    std::vector<std::string> texts;
    for (const nlohmann::json& record : log.OfType("log")) {
        texts.push_back(record.value("text", ""));
    }
    return texts;
}

TEST(PrefsTest, ValuesSurviveAReloadWithTheirTypes) {
    MemoryPrefsStorage storage;
    {
        Prefs prefs(storage, nullptr);
        prefs.Load();
        prefs.SetInt("coins", 1250);
        prefs.SetInt("lowest", std::numeric_limits<int32_t>::min());
        prefs.SetInt("highest", std::numeric_limits<int32_t>::max());
        prefs.SetFloat("volume", 0.1f);
        prefs.SetFloat("whole", 1.0f);
        prefs.SetFloat("tiny", -1e-30f);
        prefs.SetString("name", "Zo\xc3\xab \"quoted\"\nline");
        prefs.SetString("empty", "");
    }
    // The first Prefs is gone by now, so the values can come only from the stored text.
    Prefs prefs(storage, nullptr);
    prefs.Load();
    EXPECT_EQ(prefs.GetInt("coins"), 1250);
    EXPECT_EQ(prefs.GetInt("lowest"), std::numeric_limits<int32_t>::min());
    EXPECT_EQ(prefs.GetInt("highest"), std::numeric_limits<int32_t>::max());
    EXPECT_EQ(prefs.GetFloat("volume"), 0.1f);
    EXPECT_EQ(prefs.GetFloat("tiny"), -1e-30f);
    // 1.0 must stay a float, not turn into the int 1.
    EXPECT_EQ(prefs.GetFloat("whole"), 1.0f);
    prefs.SetInt("coins", 1251);
    // The SetInt above rewrites the whole text from loaded values, so this shows that the float
    // mark survives a load and a save. "whole" sorts last among the keys, hence the newline with
    // no comma after it.
    EXPECT_NE(storage.stored.value_or("").find("\"whole\": 1.0\n"), std::string::npos);
    EXPECT_EQ(prefs.GetString("name"), "Zo\xc3\xab \"quoted\"\nline");
    EXPECT_TRUE(prefs.HasKey("empty"));
    EXPECT_EQ(prefs.GetString("empty", "fallback"), "");
}

// A float comes back with the very same bits, however awkward: the ends of the range, the
// subnormals, negative zero, neighbours of round numbers and a spread of random bit patterns.
TEST(PrefsTest, FloatsComeBackBitForBit) {
    using limits = std::numeric_limits<float>;
    std::vector<float> floats = {0.1f,
                                 -0.f,
                                 1.f / 3.f,
                                 limits::max(),
                                 limits::lowest(),
                                 limits::min(),
                                 limits::denorm_min(),
                                 -limits::denorm_min(),
                                 limits::epsilon(),
                                 std::nextafter(1.f, 2.f),
                                 std::nextafter(1.f, 0.f),
                                 16777215.f,
                                 16777216.f,
                                 std::nextafter(16777216.f, 1e9f),
                                 3.4028234e38f,
                                 1.17549421e-38f,
                                 7.038531e-26f,
                                 8.589973e9f,
                                 0.3f,
                                 2.5f};
    // The fixed seed gives the same bit patterns on each run, so a failure can be repeated.
    std::mt19937 random(11);
    while (floats.size() < 3000) {
        const float value = std::bit_cast<float>(static_cast<uint32_t>(random()));
        // Random bits can also form infinities and NaN, which SetFloat refuses; the reader would
        // then see the previous value and fail for no good reason.
        if (std::isfinite(value)) {
            floats.push_back(value);
        }
    }
    MemoryPrefsStorage storage;
    Prefs writer(storage, nullptr);
    for (float value : floats) {
        writer.SetFloat("f", value);
        // A fresh reader for each value has nothing in memory to answer from but the text just
        // written.
        Prefs reader(storage, nullptr);
        reader.Load();
        // Compared as bits because 0 and -0 are equal as floats, so a lost sign would go unseen.
        EXPECT_EQ(std::bit_cast<uint32_t>(reader.GetFloat("f")), std::bit_cast<uint32_t>(value))
            << value << " stored as " << storage.stored.value_or("");
    }
}

TEST(PrefsTest, StoredTextIsSortedJsonWithFloatsMarkedAndATrailingNewline) {
    MemoryPrefsStorage storage;
    Prefs prefs(storage, nullptr);
    prefs.SetString("b", "x");
    prefs.SetFloat("c", 2.0f);
    prefs.SetInt("a", 2);
    EXPECT_EQ(storage.stored.value_or(""), "{\n  \"a\": 2,\n  \"b\": \"x\",\n  \"c\": 2.0\n}\n");
}

TEST(PrefsTest, GettersFollowTheTypeRules) {
    MemoryPrefsStorage storage;
    Prefs prefs(storage, nullptr);
    prefs.SetInt("int", 3);
    prefs.SetFloat("float", 2.5f);
    prefs.SetString("string", "7");

    EXPECT_EQ(prefs.GetInt("int", -1), 3);
    // 2.5 is no whole number, so the caller's default comes back rather than a truncated 2.
    EXPECT_EQ(prefs.GetInt("float", -1), -1);
    // A hand-edited level of "7" or 7.0 is still level 7, not a silent reset.
    EXPECT_EQ(prefs.GetInt("string", -1), 7);
    EXPECT_EQ(prefs.GetInt("missing", -1), -1);
    // The last two sit on either side of the int32 range: -2147483648 is its lowest value and
    // still converts, while 2147483648 is one past the highest and gives the default.
    const std::pair<const char*, float> floats[] = {
        {"seven", 7.f}, {"negative", -3.f}, {"lowest", -2147483648.f}, {"beyond", 2147483648.f}};
    for (const auto& [key, value] : floats) {
        prefs.SetFloat(key, value);
    }
    EXPECT_EQ(prefs.GetInt("seven", -1), 7);
    EXPECT_EQ(prefs.GetInt("negative", -1), -3);
    EXPECT_EQ(prefs.GetInt("lowest", -1), std::numeric_limits<int32_t>::min());
    EXPECT_EQ(prefs.GetInt("beyond", -1), -1);
    // The text must be a plain decimal int32 from end to end: no spaces, plus sign, fraction, hex
    // prefix or trailing letters, and 2147483648 is one too large.
    for (const char* text : {"", "7.5", " 7", "7 ", "+7", "0x7", "2147483648", "seven"}) {
        prefs.SetString("text", text);
        EXPECT_EQ(prefs.GetInt("text", -1), -1) << text;
    }
    prefs.SetString("text", "-2147483648");
    EXPECT_EQ(prefs.GetInt("text", -1), std::numeric_limits<int32_t>::min());

    EXPECT_EQ(prefs.GetFloat("int", -1.f), 3.f);
    EXPECT_EQ(prefs.GetFloat("float", -1.f), 2.5f);
    // Text is read as an int but not as a float, so "7" gives the default here although GetInt
    // returned 7 for it above.
    EXPECT_EQ(prefs.GetFloat("string", -1.f), -1.f);
    EXPECT_EQ(prefs.GetFloat("missing", -1.f), -1.f);

    // Numbers are not turned into text; GetString answers only for a value stored as a string.
    EXPECT_EQ(prefs.GetString("int", "d"), "d");
    EXPECT_EQ(prefs.GetString("float", "d"), "d");
    EXPECT_EQ(prefs.GetString("string", "d"), "7");
    EXPECT_EQ(prefs.GetString("missing", "d"), "d");

    EXPECT_EQ(prefs.GetInt("missing"), 0);
    EXPECT_EQ(prefs.GetFloat("missing"), 0.f);
    EXPECT_EQ(prefs.GetString("missing"), "");
}

TEST(PrefsTest, SettingAnotherTypeReplacesTheValue) {
    MemoryPrefsStorage storage;
    Prefs prefs(storage, nullptr);
    prefs.SetInt("k", 5);
    prefs.SetString("k", "five");
    // One key holds one value of one type, so the old 5 must not shine through when "five" cannot
    // be read as an int.
    EXPECT_EQ(prefs.GetInt("k", -1), -1);
    EXPECT_EQ(prefs.GetString("k"), "five");
}

TEST(PrefsTest, EveryChangeIsWrittenAndRecorded) {
    MemoryPrefsStorage storage;
    EventLog log;
    Prefs prefs(storage, &log);
    prefs.Load();
    prefs.SetInt("level", 4);
    prefs.SetInt("level", 4);
    prefs.SetFloat("volume", 0.1f);
    prefs.SetString("name", "Ana");
    prefs.DeleteKey("level");
    // Four sets and one delete. The second SetInt repeats the same value and is still written and
    // recorded.
    EXPECT_EQ(storage.writes, 5);
    EXPECT_FALSE(prefs.HasKey("level"));
    EXPECT_EQ(storage.stored.value_or(""), "{\n  \"name\": \"Ana\",\n  \"volume\": 0.1\n}\n");

    std::vector<nlohmann::json> records = log.OfType("prefs");
    ASSERT_EQ(records.size(), 5u);
    EXPECT_EQ(records[0]["key"], "level");
    EXPECT_EQ(records[0]["value"], 4);
    EXPECT_TRUE(records[0]["value"].is_number_integer());
    // Compared with the double 0.1. A float widened directly would be about 0.1000000015 and
    // differ, so the record has to hold the short decimal form.
    EXPECT_EQ(records[2]["value"], 0.1);
    EXPECT_EQ(records[3]["value"], "Ana");
    EXPECT_EQ(records[4]["key"], "level");
    // A deletion is recorded under its key with a null value, which sets it apart from any stored
    // value.
    EXPECT_TRUE(records[4]["value"].is_null());
    EXPECT_TRUE(LogTexts(log).empty());
}

TEST(PrefsTest, FailedWriteLogsOnceAndKeepsTheValue) {
    MemoryPrefsStorage storage;
    storage.stored = "{\"coins\": 10}\n";
    EventLog log;
    Prefs prefs(storage, &log);
    prefs.Load();
    // Set only after Load, so the store itself was read normally and just the saving fails.
    storage.failWrites = true;
    // The capture has to span both failing writes, since the claim is that the second one prints
    // nothing.
    testing::internal::CaptureStderr();
    prefs.SetInt("coins", 20);
    prefs.SetInt("coins", 21);
    // The player sees it on the terminal too, once for the run of failures.
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "prefs: could not save preferences; changes are kept until the game closes\n");

    EXPECT_EQ(prefs.GetInt("coins"), 21);
    EXPECT_EQ(storage.stored, "{\"coins\": 10}\n");
    std::vector<std::string> lines = LogTexts(log);
    ASSERT_EQ(lines.size(), 1u);
    // rfind with position 0 can match only at the very start, so a result of 0 means the line
    // begins with this text.
    EXPECT_EQ(lines[0].rfind("prefs: could not save", 0), 0u) << lines[0];
}

TEST(PrefsTest, NonFiniteFloatsAreRefused) {
    MemoryPrefsStorage storage;
    EventLog log;
    Prefs prefs(storage, &log);
    prefs.SetFloat("speed", 2.f);
    for (float bad :
         {std::numeric_limits<float>::infinity(), -std::numeric_limits<float>::infinity(),
          std::numeric_limits<float>::quiet_NaN()}) {
        prefs.SetFloat("speed", bad);
    }
    EXPECT_EQ(prefs.GetFloat("speed"), 2.f);
    // Only the valid value was written. Each of the three refusals logs its own line and leaves
    // the stored 2 alone.
    EXPECT_EQ(storage.writes, 1);
    EXPECT_EQ(LogTexts(log).size(), 3u);
}

TEST(PrefsTest, InvalidUtf8IsSavedAsValidJson) {
    MemoryPrefsStorage storage;
    Prefs prefs(storage, nullptr);
    prefs.SetString("name\xff", "bad\xc3");
    ASSERT_TRUE(storage.stored.has_value());
    // With exceptions turned off, unparsable text gives a discarded value, which is not an object,
    // so the check below fails cleanly instead of throwing.
    nlohmann::json stored = nlohmann::json::parse(*storage.stored, nullptr, false);
    EXPECT_TRUE(stored.is_object());
    EXPECT_EQ(stored.size(), 1u);
}

TEST(PrefsTest, NothingStoredStartsEmptyAndSilent) {
    MemoryPrefsStorage storage;
    EventLog log;
    Prefs prefs(storage, &log);
    prefs.Load();
    EXPECT_FALSE(prefs.HasKey("anything"));
    // With neither a store nor a backup there is nothing to report, unlike a missing store beside
    // a backup, which is logged.
    EXPECT_TRUE(log.Lines().empty());
    EXPECT_EQ(storage.writes, 0);
}

TEST(PrefsTest, EntriesOfUnusableValuesAreDroppedOneLineEachAndTheRestKept) {
    MemoryPrefsStorage storage;
    // The integers probe one step beyond int32 on both sides and its very ends. 1e39 is too large
    // for a float and -1e400 even for a double, while 1e3 and 7.0 are ordinary floats.
    storage.stored = R"({
        "flag": true, "nothing": null, "list": [1], "table": {"a": 1},
        "big": 2147483648, "huge": 3000000000, "small": -2147483649,
        "top": 2147483647, "bottom": -2147483648, "ratio": 0.25, "exp": 1e3, "name": "x",
        "levelCount": 7.0, "far": 1e39, "farther": -1e400
    })";
    EventLog log;
    Prefs prefs(storage, &log);
    prefs.Load();

    const char* const dropped[] = {"flag", "nothing", "list", "table",  "big",
                                   "huge", "small",   "far",  "farther"};
    for (const char* key : dropped) {
        EXPECT_FALSE(prefs.HasKey(key)) << key;
    }
    EXPECT_EQ(prefs.GetInt("levelCount"), 7);
    EXPECT_EQ(prefs.GetInt("top"), 2147483647);
    EXPECT_EQ(prefs.GetInt("bottom"), std::numeric_limits<int32_t>::min());
    EXPECT_EQ(prefs.GetFloat("ratio"), 0.25f);
    EXPECT_EQ(prefs.GetFloat("exp"), 1000.f);
    EXPECT_EQ(prefs.GetString("name"), "x");
    // At most eight keys are named; the rest are counted in one more line.
    const std::vector<std::string> lines = LogTexts(log);
    // Nine entries are dropped: eight lines name a key and the ninth counts the one left over.
    ASSERT_EQ(lines.size(), 9u);
    // Told in the file's order.
    EXPECT_EQ(lines[0], "prefs: dropped \"flag\": not an int32, a float or a string");
    EXPECT_EQ(lines[8], "prefs: dropped 1 more entries");
    // Bad entries alone do not make the store corrupt, so it is not set aside.
    EXPECT_FALSE(storage.setAside.has_value());
}

TEST(PrefsTest, InvalidUtf8CostsOnlyItsOwnEntry) {
    MemoryPrefsStorage storage;
    // A stray byte, an overlong '/', a surrogate and a cut-off sequence, in keys and values.
    storage.stored =
        "{\"levelCount\": 7, \"name\": \"Zo\xeb\", \"k\xff\": 1, "
        "\"slash\": \"\xc0\xaf\", \"sur\": \"\xed\xa0\x80\", \"cut\": \"\xe2\x82\"}";
    EventLog log;
    Prefs prefs(storage, &log);
    prefs.Load();
    EXPECT_EQ(prefs.GetInt("levelCount"), 7);
    // Each bad byte becomes one U+FFFD, written EF BF BD in UTF-8: one for the stray byte here,
    // two for the overlong slash, three for the surrogate and two for the cut-off sequence.
    EXPECT_EQ(prefs.GetString("name"), "Zo\xef\xbf\xbd");
    EXPECT_EQ(prefs.GetInt("k\xef\xbf\xbd"), 1);
    EXPECT_EQ(prefs.GetString("slash"), "\xef\xbf\xbd\xef\xbf\xbd");
    EXPECT_EQ(prefs.GetString("sur"), "\xef\xbf\xbd\xef\xbf\xbd\xef\xbf\xbd");
    EXPECT_EQ(prefs.GetString("cut"), "\xef\xbf\xbd\xef\xbf\xbd");
    // One line for each of the five repaired entries; the sixth, levelCount, was intact.
    EXPECT_EQ(LogTexts(log).size(), 5u);
    EXPECT_FALSE(storage.setAside.has_value());
    // Valid multi-byte text is left as it is.
    storage.stored = "{\"name\": \"Zo\xc3\xab \xe2\x82\xac \xf0\x9f\x92\xa3\"}";
    prefs.Load();
    EXPECT_EQ(prefs.GetString("name"), "Zo\xc3\xab \xe2\x82\xac \xf0\x9f\x92\xa3");
}

TEST(PrefsTest, AStoreThatMustNotBeTouchedIsNeverWritten) {
    MemoryPrefsStorage storage;
    // With this fault the backup is still read, and later changes live in memory only: the getter
    // sees 7 while nothing is written or set aside. The single log line tells of it once, and the
    // set that follows adds none.
    storage.fault = StoreFault::Untouchable;
    storage.backup = "{\"levelCount\": 6}";
    EventLog log;
    Prefs prefs(storage, &log);
    prefs.Load();
    EXPECT_EQ(prefs.GetInt("levelCount"), 6);
    prefs.SetInt("levelCount", 7);
    EXPECT_EQ(prefs.GetInt("levelCount"), 7);
    EXPECT_EQ(storage.writes, 0);
    EXPECT_FALSE(storage.setAside.has_value());
    ASSERT_EQ(LogTexts(log).size(), 1u);
    EXPECT_NE(LogTexts(log)[0].find("without saving"), std::string::npos);
}

TEST(PrefsTest, ACorruptStoreIsSetAsideForTheBackup) {
    MemoryPrefsStorage storage;
    storage.fault = StoreFault::Corrupt;
    // The text parses perfectly well, so the fault reported by the storage has to outweigh it: 9
    // would mean the store was read anyway.
    storage.stored = "{\"levelCount\": 9}";
    storage.backup = "{\"levelCount\": 6}";
    Prefs prefs(storage, nullptr);
    prefs.Load();
    EXPECT_EQ(prefs.GetInt("levelCount"), 6);
    EXPECT_TRUE(storage.setAside.has_value());
}

struct CorruptCase {
    const char* name;
    // A std::string rather than a char pointer, because one of the texts contains a zero byte that
    // would cut it short.
    std::string text;
};

// The three tests below each run once for every text in the list, covering a good backup, none,
// and one just as broken.
class PrefsCorruptTest : public testing::TestWithParam<CorruptCase> {};

TEST_P(PrefsCorruptTest, IsSetAsideAndTheBackupIsUsed) {
    MemoryPrefsStorage storage;
    storage.stored = GetParam().text;
    storage.backup = "{\"coins\": 7}";
    EventLog log;
    Prefs prefs(storage, &log);
    prefs.Load();

    EXPECT_EQ(prefs.GetInt("coins"), 7);
    // What is set aside must be the original text byte for byte, without repairs.
    EXPECT_EQ(storage.setAside, GetParam().text);
    EXPECT_EQ(LogTexts(log).size(), 1u);
}

TEST_P(PrefsCorruptTest, WithoutABackupGivesDefaults) {
    MemoryPrefsStorage storage;
    storage.stored = GetParam().text;
    EventLog log;
    Prefs prefs(storage, &log);
    prefs.Load();

    EXPECT_FALSE(prefs.HasKey("coins"));
    EXPECT_EQ(storage.setAside, GetParam().text);
    EXPECT_EQ(LogTexts(log).size(), 1u);
    // The next save must not touch what was set aside.
    prefs.SetInt("coins", 1);
    // The save goes to the store's own place; had it overwritten the copy set aside, the player's
    // old data would be lost for good.
    EXPECT_EQ(storage.setAside, GetParam().text);
}

TEST_P(PrefsCorruptTest, WithACorruptBackupGivesDefaults) {
    MemoryPrefsStorage storage;
    storage.stored = GetParam().text;
    storage.backup = GetParam().text;
    EventLog log;
    Prefs prefs(storage, &log);
    prefs.Load();

    EXPECT_FALSE(prefs.HasKey("coins"));
    // One line more than with a usable or absent backup, as the broken backup is reported too.
    EXPECT_EQ(LogTexts(log).size(), 2u);
}

// Array, Number and Null are valid JSON but no object, so they hold no entries. The length 7 in
// Binary carries the zero byte into the string. The 100000 nested brackets would exhaust the stack
// of code that recurses once per level. A bad byte outside a string spoils the whole text, unlike
// one inside a string, which costs only its entry. The names become part of the test names, so
// they must be unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(
    Texts, PrefsCorruptTest,
    testing::Values(CorruptCase{"Empty", ""}, CorruptCase{"Truncated", "{\"coins\": 1"},
                    CorruptCase{"Prose", "coins = 1"}, CorruptCase{"Array", "[1, 2]"},
                    CorruptCase{"Number", "42"}, CorruptCase{"Null", "null"},
                    CorruptCase{"Binary", std::string("{\"a\"\0\xff\xfe", 7)},
                    CorruptCase{"InvalidUtf8OutsideAString", "{\"coins\": 1\xff}"},
                    CorruptCase{"DeepNesting", std::string(100000, '[') + std::string(100000, ']')},
                    CorruptCase{"TrailingGarbage", "{\"coins\": 1} {"}),
    [](const testing::TestParamInfo<CorruptCase>& info) { return info.param.name; });

TEST(PrefsTest, MissingStoreFallsBackToTheBackup) {
    MemoryPrefsStorage storage;
    storage.backup = "{\"coins\": 7}";
    EventLog log;
    Prefs prefs(storage, &log);
    prefs.Load();
    EXPECT_EQ(prefs.GetInt("coins"), 7);
    // Falling back to the backup is worth one line, even though the store was merely absent and
    // not damaged.
    EXPECT_EQ(LogTexts(log).size(), 1u);
}

TEST(PrefsTest, LoadReplacesWhatWasInMemory) {
    MemoryPrefsStorage storage;
    storage.stored = "{\"coins\": 7}";
    Prefs prefs(storage, nullptr);
    prefs.Load();
    storage.stored = "{\"gems\": 2}";
    prefs.Load();
    // The second Load must start from nothing; merging would leave a key that the store no longer
    // has.
    EXPECT_FALSE(prefs.HasKey("coins"));
    EXPECT_EQ(prefs.GetInt("gems"), 2);
}

}  // namespace
}  // namespace sw
