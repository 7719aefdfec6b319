#include "platform/prefs.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <optional>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/event_log.hpp"
#include "platform/printable.hpp"

namespace sw {

namespace {

// The log's JSON type, so that the game carries one JSON parser. Numbers are parsed as doubles:
// one number beyond float range then costs only its own key, not the whole file.
using StoreJson = EventLog::Fields;

constexpr int64_t kIntMin = std::numeric_limits<int32_t>::min();
constexpr int64_t kIntMax = std::numeric_limits<int32_t>::max();
// Halfway from the largest float to the next power of two: every double below it narrows to a
// finite float, so the largest float, printed as its shortest 3.4028235e+38, still loads.
constexpr double kFloatRoundingLimit = 0x1.ffffffp+127;
// More bad entries than this are counted, not each told.
constexpr int kMaxDropLines = 8;
constexpr std::string_view kReplacement = "\xEF\xBF\xBD";

std::optional<PrefsValue> ToValue(const StoreJson& json) {
    if (json.is_string()) {
        return json.get<std::string>();
    }
    if (json.is_number_float()) {
        const double number = json.get<double>();
        if (!(std::fabs(number) < kFloatRoundingLimit)) {
            return std::nullopt;
        }
        return static_cast<float>(number);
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

// Length of the valid UTF-8 sequence at the start of text, or 0 (overlong forms, surrogates
// and code points past U+10FFFF are not valid).
size_t Utf8Length(std::string_view text) {
    const auto byte = [&](size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(0);
    if (lead < 0x80) {
        return 1;
    }
    size_t length = 0;
    unsigned char low = 0x80;
    unsigned char high = 0xbf;
    if (lead >= 0xc2 && lead <= 0xdf) {
        length = 2;
    } else if (lead >= 0xe0 && lead <= 0xef) {
        length = 3;
        low = lead == 0xe0 ? 0xa0 : 0x80;
        high = lead == 0xed ? 0x9f : 0xbf;
    } else if (lead >= 0xf0 && lead <= 0xf4) {
        length = 4;
        low = lead == 0xf0 ? 0x90 : 0x80;
        high = lead == 0xf4 ? 0x8f : 0xbf;
    } else {
        return 0;
    }
    if (text.size() < length || byte(1) < low || byte(1) > high) {
        return 0;
    }
    for (size_t i = 2; i < length; ++i) {
        if (byte(i) < 0x80 || byte(i) > 0xbf) {
            return 0;
        }
    }
    return length;
}

// Invalid UTF-8 would make the JSON parser refuse the whole file; each bad byte becomes the
// escape of U+FFFD instead, so that only the string holding it is touched.
std::string ReplaceInvalidUtf8(std::string_view text, int& replaced) {
    std::string out;
    out.reserve(text.size());
    replaced = 0;
    while (!text.empty()) {
        size_t length = Utf8Length(text);
        if (length == 0) {
            out.append(kReplacement);
            ++replaced;
            length = 1;
        } else {
            out.append(text.substr(0, length));
        }
        text.remove_prefix(length);
    }
    return out;
}

// A number past double range would make the JSON parser refuse the whole file; it becomes null
// instead, which costs only its own entry. Strings are skipped, escapes and all.
std::string NullOverflowingNumbers(std::string text) {
    constexpr std::string_view kNumberChars = "0123456789+-.eE";
    bool inString = false;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            i += c == '\\' ? 1 : 0;
            inString = c != '"';
        } else if (c == '"') {
            inString = true;
        } else if (c == '-' || (c >= '0' && c <= '9')) {
            const size_t end = std::min(text.find_first_not_of(kNumberChars, i), text.size());
            const std::string number = text.substr(i, end - i);
            if (std::isinf(std::strtod(number.c_str(), nullptr))) {
                text.replace(i, end - i, "null");
                i += 3;
            } else {
                i = end - 1;
            }
        }
    }
    return text;
}

bool HasReplacement(std::string_view text) {
    return text.find("\xEF\xBF\xBD") != std::string_view::npos;
}

// The double of the shortest text that reads back as the float, so that it prints as 0.1 and
// not 0.10000000149011612.
double ShortestDouble(float value) {
    char text[32];
    *nlohmann::detail::to_chars(text, text + sizeof text - 1, value) = '\0';
    return std::strtod(text, nullptr);
}

// The shortest form when it narrows back to the very same float (sign of zero included), else
// the float itself widened, which the double's round-trip printing brings back exactly.
double StoredDouble(float value) {
    const double shortest = ShortestDouble(value);
    const bool same =
        static_cast<float>(shortest) == value && std::signbit(shortest) == std::signbit(value);
    return same ? shortest : static_cast<double>(value);
}

StoreJson ToJson(const PrefsValue& value) {
    if (const float* number = std::get_if<float>(&value)) {
        return StoredDouble(*number);
    }
    return std::visit([](const auto& v) { return StoreJson(v); }, value);
}

EventLog::Fields ToLogValue(const PrefsValue& value) {
    if (const float* number = std::get_if<float>(&value)) {
        return ShortestDouble(*number);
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
    writable = true;
    std::optional<std::string> text = storage.Read();
    std::string why;
    const StoreFault fault = storage.LastReadFault(why);
    if (fault != StoreFault::None) {
        text.reset();
    }
    if (fault == StoreFault::Untouchable) {
        writable = false;
        LogProblem("prefs: cannot use the stored preferences (" + why +
                   "); playing on without saving, so that they are not overwritten");
    }
    std::string problem = why;
    if (text && Adopt(*text, problem)) {
        return;
    }
    if (text || fault == StoreFault::Corrupt) {
        // Only a store that was read, or was too large to read, is known to be bad.
        storage.SetAside();
        LogProblem("prefs: stored preferences " + problem +
                   "; kept aside, falling back to the backup or defaults");
    }
    std::optional<std::string> backup = storage.ReadBackup();
    if (!backup) {
        return;
    }
    if (!text && fault == StoreFault::None) {
        LogProblem("prefs: stored preferences missing; restoring the backup");
    }
    if (!Adopt(*backup, problem)) {
        LogProblem("prefs: backup preferences " + problem + " as well; using defaults");
    }
}

int32_t Prefs::GetInt(std::string_view key, int32_t fallback) const {
    auto it = values.find(key);
    if (it == values.end()) {
        return fallback;
    }
    if (const int32_t* whole = std::get_if<int32_t>(&it->second)) {
        return *whole;
    }
    if (const float* number = std::get_if<float>(&it->second)) {
        const bool fits =
            std::trunc(*number) == *number && *number >= -2147483648.f && *number < 2147483648.f;
        return fits ? static_cast<int32_t>(*number) : fallback;
    }
    const std::string& text = std::get<std::string>(it->second);
    int32_t parsed = 0;
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, parsed);
    return ec == std::errc() && ptr == end && !text.empty() ? parsed : fallback;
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
    int replaced = 0;
    const StoreJson json = StoreJson::parse(
        NullOverflowingNumbers(ReplaceInvalidUtf8(text, replaced)), nullptr, false);
    if (json.is_discarded()) {
        problem = "are not JSON";
        return false;
    }
    if (!json.is_object()) {
        problem = "are not a JSON object";
        return false;
    }
    int dropped = 0;
    for (const auto& [key, entry] : json.items()) {
        std::optional<PrefsValue> value = ToValue(entry);
        if (!value) {
            if (++dropped <= kMaxDropLines) {
                LogProblem("prefs: dropped \"" + Printable(key) +
                           "\": not an int32, a float or a string");
            }
            continue;
        }
        const std::string* textValue = std::get_if<std::string>(&*value);
        if (replaced > 0 && (HasReplacement(key) || (textValue && HasReplacement(*textValue)))) {
            LogProblem("prefs: \"" + Printable(key) + "\": invalid UTF-8 replaced");
        }
        values.insert_or_assign(key, std::move(*value));
    }
    if (dropped > kMaxDropLines) {
        LogProblem("prefs: dropped " + std::to_string(dropped - kMaxDropLines) + " more entries");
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
    if (!writable) {
        return;
    }
    StoreJson json = StoreJson::object();
    for (const auto& [key, value] : values) {
        json[key] = ToJson(value);
    }
    // Replacing invalid UTF-8 keeps a bad string from aborting the save.
    std::string text = json.dump(2, ' ', false, StoreJson::error_handler_t::replace) + "\n";
    const bool saved = storage.Write(text);
    // Told once per run of failures, not at every change.
    if (!saved && !lastSaveFailed) {
        LogProblem("prefs: could not save preferences; changes are kept until the game closes");
    } else if (saved && lastSaveFailed) {
        LogProblem("prefs: saving preferences works again");
    }
    lastSaveFailed = !saved;
}

void Prefs::LogLine(const std::string& text) const {
    if (log != nullptr) {
        log->Log(text);
    }
}

void Prefs::LogProblem(const std::string& text) const {
    LogLine(text);
    if (echoProblems) {
        std::fprintf(stderr, "%s\n", text.c_str());
    }
}

}  // namespace sw
