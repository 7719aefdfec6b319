#include "platform/prefs.hpp"

#include <cmath>
#include <limits>
#include <optional>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/event_log.hpp"

namespace sw {

namespace {

// Floats are parsed and printed at single precision, so a stored float comes back bit for bit
// and reads as "0.1" rather than the double nearest to 0.1f.
using StoreJson = nlohmann::basic_json<std::map, std::vector, std::string, bool, std::int64_t,
                                       std::uint64_t, float>;

constexpr int64_t kIntMin = std::numeric_limits<int32_t>::min();
constexpr int64_t kIntMax = std::numeric_limits<int32_t>::max();

std::optional<PrefsValue> ToValue(const StoreJson& json) {
    if (json.is_string()) {
        return json.get<std::string>();
    }
    if (json.is_number_float()) {
        return json.get<float>();
    }
    if (json.is_number_unsigned()) {
        uint64_t number = json.get<uint64_t>();
        return number <= static_cast<uint64_t>(kIntMax) ? std::optional<PrefsValue>(int32_t(number))
                                                        : std::nullopt;
    }
    if (json.is_number_integer()) {
        int64_t number = json.get<int64_t>();
        return number >= kIntMin && number <= kIntMax ? std::optional<PrefsValue>(int32_t(number))
                                                      : std::nullopt;
    }
    return std::nullopt;
}

StoreJson ToJson(const PrefsValue& value) {
    return std::visit([](const auto& v) { return StoreJson(v); }, value);
}

EventLog::Fields ToLogValue(const PrefsValue& value) {
    if (const float* number = std::get_if<float>(&value)) {
        // The shortest text that reads back as the float, so the log shows 0.1 and not
        // 0.10000000149011612.
        return EventLog::Fields::parse(ToJson(*number).dump(), nullptr, false);
    }
    return std::visit([](const auto& v) { return EventLog::Fields(v); }, value);
}

}  // namespace

bool MemoryPrefsStorage::Write(std::string_view text) {
    if (failWrites) {
        return false;
    }
    if (stored) {
        backup = std::move(stored);
    }
    stored = std::string(text);
    ++writes;
    return true;
}

void MemoryPrefsStorage::SetAside() {
    if (stored) {
        setAside = std::move(stored);
        stored.reset();
    }
}

void Prefs::Load() {
    values.clear();
    std::string problem;
    std::optional<std::string> text = storage.Read();
    if (text && Adopt(*text, problem)) {
        return;
    }
    if (text) {
        storage.SetAside();
        LogLine("prefs: stored preferences " + problem +
                "; kept aside, falling back to the backup or defaults");
    }
    std::optional<std::string> backup = storage.ReadBackup();
    if (!backup) {
        return;
    }
    if (!text) {
        LogLine("prefs: stored preferences missing; restoring the backup");
    }
    if (!Adopt(*backup, problem)) {
        LogLine("prefs: backup preferences " + problem + " as well; using defaults");
    }
}

int32_t Prefs::GetInt(std::string_view key, int32_t fallback) const {
    const int32_t* value = Find<int32_t>(key);
    return value ? *value : fallback;
}

void Prefs::SetInt(std::string_view key, int32_t value) {
    Set(key, value);
}

float Prefs::GetFloat(std::string_view key, float fallback) const {
    if (const float* value = Find<float>(key)) {
        return *value;
    }
    const int32_t* whole = Find<int32_t>(key);
    return whole ? static_cast<float>(*whole) : fallback;
}

void Prefs::SetFloat(std::string_view key, float value) {
    if (!std::isfinite(value)) {
        LogLine("prefs: refused a non-finite value for \"" + std::string(key) + "\"");
        return;
    }
    Set(key, value);
}

std::string Prefs::GetString(std::string_view key, std::string_view fallback) const {
    const std::string* value = Find<std::string>(key);
    return value ? *value : std::string(fallback);
}

void Prefs::SetString(std::string_view key, std::string_view value) {
    Set(key, std::string(value));
}

bool Prefs::HasKey(std::string_view key) const {
    return values.find(key) != values.end();
}

void Prefs::DeleteKey(std::string_view key) {
    if (log != nullptr) {
        log->Record("prefs", {{"key", key}, {"value", nullptr}});
    }
    if (auto it = values.find(key); it != values.end()) {
        values.erase(it);
    }
    Save();
}

bool Prefs::Adopt(std::string_view text, std::string& problem) {
    StoreJson json = StoreJson::parse(text, nullptr, false);
    if (json.is_discarded()) {
        problem = "are not JSON";
        return false;
    }
    if (!json.is_object()) {
        problem = "are not a JSON object";
        return false;
    }
    int dropped = 0;
    std::string firstDropped;
    for (const auto& [key, entry] : json.items()) {
        if (std::optional<PrefsValue> value = ToValue(entry)) {
            values.insert_or_assign(key, std::move(*value));
        } else if (dropped++ == 0) {
            firstDropped = key;
        }
    }
    if (dropped > 0) {
        LogLine("prefs: dropped " + std::to_string(dropped) +
                " entries that are not an int32, float or string (first \"" + firstDropped + "\")");
    }
    return true;
}

void Prefs::Set(std::string_view key, PrefsValue value) {
    if (log != nullptr) {
        log->Record("prefs", {{"key", key}, {"value", ToLogValue(value)}});
    }
    values.insert_or_assign(std::string(key), std::move(value));
    Save();
}

void Prefs::Save() {
    StoreJson json = StoreJson::object();
    for (const auto& [key, value] : values) {
        json[key] = ToJson(value);
    }
    // Replacing invalid UTF-8 keeps a bad string from aborting the save.
    std::string text = json.dump(2, ' ', false, StoreJson::error_handler_t::replace) + "\n";
    if (!storage.Write(text)) {
        LogLine("prefs: could not save preferences; changes are kept until the game closes");
    }
}

void Prefs::LogLine(const std::string& text) const {
    if (log != nullptr) {
        log->Log(text);
    }
}

}  // namespace sw
