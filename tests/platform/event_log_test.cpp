#include "platform/event_log.hpp"

#include <span>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace sw {
namespace {

// The line a record of plain values gets, written directly, and the one the JSON path writes
// for the same values: replays compare logs byte for byte, so the two must never differ.
std::pair<std::string, std::string> BothPaths(std::span<const EventLog::Field> item,
                                              const EventLog::Fields& itemJson) {
    EventLog direct;
    direct.SetClock(1.5, 90);
    const EventLog::Value items[] = {std::span<const EventLog::Field>(item), 2.25f};
    direct.Record("layout", {{"items", std::span<const EventLog::Value>(items)}, {"end", 3}});
    EventLog viaJson;
    viaJson.SetClock(1.5, 90);
    viaJson.Record("layout", EventLog::Fields{{"items", {itemJson, 2.25f}}, {"end", 3}});
    return {direct.Lines().at(0), viaJson.Lines().at(0)};
}

TEST(EventLogTest, AnObjectValueIsWrittenAsTheJsonPathWritesIt) {
    const EventLog::Value empty[] = {0};
    const EventLog::Field nested[] = {{"n", std::span<const EventLog::Value>(empty, 0)}};
    struct Case {
        const char* name;
        std::vector<EventLog::Field> fields;
        EventLog::Fields json;
    };
    const Case cases[] = {
        {"plain",
         {{"kind", "gate"}, {"x", 0.1f}, {"z", -12.f}, {"on", true}},
         {{"kind", "gate"}, {"x", 0.1f}, {"z", -12.f}, {"on", true}}},
        {"empty", {}, EventLog::Fields::object()},
        {"nested",
         {{"inner", std::span<const EventLog::Field>(nested)}},
         {{"inner", {{"n", EventLog::Fields::array()}}}}},
        // Keys a record has of its own may appear inside an object.
        {"record keys", {{"type", "x"}, {"t", 1}}, {{"type", "x"}, {"t", 1}}},
        // What only the JSON path writes exactly: a repeated key (the last value wins), a text
        // needing escapes.
        {"repeated key", {{"a", 1}, {"a", 2}}, {{"a", 2}}},
        {"escapes", {{"a", "say \"hi\""}}, {{"a", "say \"hi\""}}},
    };
    for (const Case& c : cases) {
        const auto [direct, viaJson] = BothPaths(c.fields, c.json);
        EXPECT_EQ(direct, viaJson) << c.name;
        EXPECT_FALSE(nlohmann::json::parse(direct, nullptr, false).is_discarded()) << c.name;
    }
}

}  // namespace
}  // namespace sw
