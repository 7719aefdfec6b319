/*
 * Turns each record into one line of JSON and hands it to Keep, which writes it to the open
 * stream, stores it in memory, or drops it when neither is on. A braced field list first goes
 * through Format, which builds the text in the reused member line. If Format refuses a value or
 * key, the same fields are rebuilt as a JSON object and dumped by the library. Both routes stamp
 * the record with the clock last set. StreamTo and FinishStream bracket a streamed run, while
 * WriteTo and OfType see only the lines still in memory.
 */
#include "platform/event_log.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>

#include <nlohmann/json.hpp>

namespace sw {

namespace {

// Rounded to the microsecond so that logs compare byte for byte and stay readable.
double RoundedTime(double t) {
    // For example, 1.2345678 scales to 1234567.8, rounds to 1234568 and comes back as 1.234568.
    return std::round(t * 1e6) / 1e6;
}

}  // namespace

void EventLog::Record(std::string_view type, std::initializer_list<Field> fields) {
    // Also drops the half-written text that a refused Format leaves behind.
    line.clear();
    if (Format(type, fields)) {
        Keep(line);
        return;
    }
    Fields record = Fields::object();
    for (const Field& field : fields) {
        // Assigning by key means a repeated key ends up once, in its first place and with its last
        // value.
        record[std::string(field.key)] = ToJson(field.value);
    }
    Record(type, record);
}

EventLog::Fields EventLog::ToJson(const Value& value) {
    switch (value.kind) {
        case Value::Kind::Null:
            return nullptr;
        case Value::Kind::Integer:
            return value.integer;
        case Value::Kind::Unsigned:
            return value.unsignedInteger;
        case Value::Kind::Real:
            return value.real;
        case Value::Kind::Boolean:
            return value.boolean;
        case Value::Kind::Text:
            return value.text;
        case Value::Kind::Array: {
            Fields array = Fields::array();
            for (const Value& item : value.array) {
                array.push_back(ToJson(item));
            }
            return array;
        }
        case Value::Kind::Object: {
            Fields object = Fields::object();
            for (const Field& field : value.object) {
                object[std::string(field.key)] = ToJson(field.value);
            }
            return object;
        }
    }
    return nullptr;
}

namespace {

// Accepts bytes 0x20 to 0x7F except the quote and the backslash, which JSON can hold unescaped.
// Empty text passes.
bool PlainText(std::string_view text) {
    return std::all_of(text.begin(), text.end(), [](char c) {
        const auto byte = static_cast<unsigned char>(c);
        return byte >= 0x20 && byte < 0x80 && c != '"' && c != '\\';
    });
}

}  // namespace

bool EventLog::Format(std::string_view type, std::initializer_list<Field> fields) {
    line += "{\"t\":";
    FormatValue(RoundedTime(clockTime));
    line += ",\"frame\":";
    FormatValue(static_cast<long long>(clockFrame));
    line += ",\"type\":";
    if (!FormatValue(type) ||
        !FormatFields(std::span<const Field>(fields.begin(), fields.size()), true)) {
        return false;
    }
    line += '}';
    return true;
}

// leading: the fields follow the record's own "t", "frame" and "type", which they may not repeat.
bool EventLog::FormatFields(std::span<const Field> fields, bool leading) {
    // With leading set, a comma goes before the first field too, because "type" is already on the
    // line: a=1, b=2 adds ,"a":1,"b":2 there, but "a":1,"b":2 inside a nested object. A nested
    // object may use "t", "frame" or "type" as keys.
    for (auto field = fields.begin(); field != fields.end(); ++field) {
        const bool repeated =
            (leading && (field->key == "t" || field->key == "frame" || field->key == "type")) ||
            std::any_of(fields.begin(), field, [&](const Field& f) { return f.key == field->key; });
        if (repeated || !PlainText(field->key)) {
            return false;
        }
        if (leading || field != fields.begin()) {
            line += ',';
        }
        line += '"';
        line += field->key;
        line += "\":";
        if (!FormatValue(field->value)) {
            return false;
        }
    }
    return true;
}

// On false, line may already hold part of the value, so the caller must abandon the whole line.
bool EventLog::FormatValue(const Value& value) {
    // The longest 64-bit integer takes 20 characters, so the conversions below cannot run out of
    // room.
    char buffer[64];
    switch (value.kind) {
        case Value::Kind::Null:
            line += "null";
            return true;
        case Value::Kind::Integer:
            line.append(buffer, std::to_chars(buffer, buffer + sizeof buffer, value.integer).ptr);
            return true;
        case Value::Kind::Unsigned:
            line.append(buffer,
                        std::to_chars(buffer, buffer + sizeof buffer, value.unsignedInteger).ptr);
            return true;
        case Value::Kind::Real:
            // JSON has no infinity or NaN; the library's dump writes null for them, so they are
            // left to that path.
            if (!std::isfinite(value.real)) {
                return false;
            }
            // The JSON library's own shortest round-trip form, so both paths agree to the byte.
            line.append(buffer,
                        nlohmann::detail::to_chars(buffer, buffer + sizeof buffer, value.real));
            return true;
        case Value::Kind::Boolean:
            line += value.boolean ? "true" : "false";
            return true;
        case Value::Kind::Text:
            if (!PlainText(value.text)) {
                return false;
            }
            line += '"';
            line += value.text;
            line += '"';
            return true;
        case Value::Kind::Array:
            line += '[';
            for (size_t i = 0; i < value.array.size(); ++i) {
                if (i > 0) {
                    line += ',';
                }
                if (!FormatValue(value.array[i])) {
                    return false;
                }
            }
            line += ']';
            return true;
        case Value::Kind::Object:
            line += '{';
            if (!FormatFields(value.object, false)) {
                return false;
            }
            line += '}';
            return true;
    }
    return false;
}

void EventLog::Keep(std::string_view text) {
    // After one failed write the stream is left alone until StreamTo sets a new one.
    if (stream != nullptr && !streamFailed &&
        (std::fwrite(text.data(), 1, text.size(), stream) != text.size() ||
         std::fputc('\n', stream) == EOF)) {
        StreamFailed();
    }
    if (keepLines) {
        lines.emplace_back(text);
    }
}

void EventLog::Record(std::string_view type, const Fields& fields) {
    Fields record = Fields::object();
    record["t"] = RoundedTime(clockTime);
    record["frame"] = clockFrame;
    record["type"] = type;
    // Anything but an object, such as null, adds no fields, and the record holds just its stamp.
    if (fields.is_object()) {
        for (const auto& [key, value] : fields.items()) {
            // A field called "t", "frame" or "type" overwrites the stamped value but stays in its
            // leading place.
            record[key] = value;
        }
    }
    // An indent of -1 keeps the record on one line, and replace turns invalid UTF-8 into U+FFFD
    // where the default handler would throw.
    Keep(record.dump(-1, ' ', false, Fields::error_handler_t::replace));
}

void EventLog::StreamFailed() {
    streamFailed = true;
    std::fprintf(stderr, "%s\n", streamFailure.c_str());
}

// The log takes over the file: FinishStream closes it, unless it is stdout.
void EventLog::StreamTo(std::FILE* file, std::string failureLine) {
    stream = file;
    streamFailure = std::move(failureLine);
    streamFailed = false;
    keepLines = false;
    for (const std::string& line : lines) {
        if (std::fputs(line.c_str(), stream) < 0 || std::fputc('\n', stream) == EOF) {
            StreamFailed();
            break;
        }
    }
    // The kept lines go even when writing them failed part way.
    lines.clear();
}

bool EventLog::FinishStream() {
    if (stream == nullptr) {
        return true;
    }
    // Buffered output may fail only when flushed or closed, so both results count towards success.
    bool ok = std::fflush(stream) == 0;
    if (stream != stdout) {
        // fclose stands before ok so that the file is closed even after a failed flush.
        ok = std::fclose(stream) == 0 && ok;
    }
    // keepLines stays off, so later records are dropped until another StreamTo.
    stream = nullptr;
    // A failure already told during the run is not told again.
    if (!ok && !streamFailed) {
        StreamFailed();
    }
    return !streamFailed;
}

void EventLog::Log(std::string_view text) {
    Record("log", {{"text", text}});
    if (echoLogs) {
        // The length is passed because a string_view need not end in a zero byte.
        std::fprintf(stderr, "%.*s\n", static_cast<int>(text.size()), text.data());
    }
}

bool EventLog::WriteTo(const std::string& path) const {
    std::FILE* file = path == "-" ? stdout : std::fopen(path.c_str(), "w");
    if (file == nullptr) {
        return false;
    }
    bool ok = true;
    for (const std::string& line : lines) {
        // Once a write fails, ok short-circuits the remaining ones, yet the flush and close below
        // still run.
        ok = ok && std::fputs(line.c_str(), file) >= 0 && std::fputc('\n', file) != EOF;
    }
    ok = std::fflush(file) == 0 && ok;
    if (file != stdout) {
        ok = std::fclose(file) == 0 && ok;
    }
    return ok;
}

std::vector<nlohmann::json> EventLog::OfType(std::string_view type) const {
    std::vector<nlohmann::json> found;
    for (const std::string& line : lines) {
        // With exceptions turned off, a line that does not parse comes back discarded and is
        // skipped. The result is plain nlohmann::json, so its keys are sorted and no longer in the
        // order written.
        nlohmann::json record = nlohmann::json::parse(line, nullptr, false);
        if (!record.is_discarded() && record.value("type", "") == type) {
            found.push_back(std::move(record));
        }
    }
    return found;
}

}  // namespace sw
