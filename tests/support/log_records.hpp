#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

// Reading an event log in tests: records are matched against patterns of fields.
namespace sw::support {

constexpr size_t kNotFound = static_cast<size_t>(-1);

// Every record of a log, parsed, oldest first.
inline std::vector<nlohmann::json> ParseRecords(const std::vector<std::string>& lines) {
    std::vector<nlohmann::json> records;
    for (const std::string& line : lines) {
        records.push_back(nlohmann::json::parse(line, nullptr, false));
    }
    return records;
}

// True when the record holds every field of the pattern with the same value.
inline bool Matches(const nlohmann::json& record, const nlohmann::json& pattern) {
    for (const auto& [key, value] : pattern.items()) {
        if (!record.contains(key) || record[key] != value) {
            return false;
        }
    }
    return true;
}

// Index of the first record at or after `from` that matches the pattern, or kNotFound.
inline size_t FindRecord(const std::vector<nlohmann::json>& records, const nlohmann::json& pattern,
                         size_t from = 0) {
    for (size_t i = from; i < records.size(); ++i) {
        if (Matches(records[i], pattern)) {
            return i;
        }
    }
    return kNotFound;
}

inline size_t CountRecords(const std::vector<nlohmann::json>& records,
                           const nlohmann::json& pattern, size_t from = 0) {
    size_t count = 0;
    for (size_t i = from; i < records.size(); ++i) {
        count += Matches(records[i], pattern) ? 1 : 0;
    }
    return count;
}

}  // namespace sw::support
