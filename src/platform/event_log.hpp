#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace sw {

// Everything that leaves the game (log lines, analytics, preference writes, state changes, ...)
// is recorded here as one JSON object per line, so tests and replays can read a run back.
// Keys keep their insertion order: "t", "frame" and "type" lead every record. Only the
// declarations of the JSON library come with this header: a file that builds or reads JSON
// values includes <nlohmann/json.hpp> itself.
class EventLog {
public:
    using Fields = nlohmann::ordered_json;

    // Stamped on every later record; the engine calls it at the start of each frame.
    void SetClock(double gameTime, int64_t frame) {
        clockTime = gameTime;
        clockFrame = frame;
    }

    struct Field;
    // A value of a record that is written without building JSON first: a number, a flag, null,
    // a string that lives until Record returns, or an array or object of such values (which
    // may nest).
    class Value {
    public:
        enum class Kind : uint8_t { Null, Integer, Unsigned, Real, Boolean, Text, Array, Object };
        Value() : kind(Kind::Integer), integer(0) {}
        Value(int v) : kind(Kind::Integer), integer(v) {}
        Value(long v) : kind(Kind::Integer), integer(v) {}
        Value(long long v) : kind(Kind::Integer), integer(v) {}
        Value(unsigned v) : kind(Kind::Unsigned), unsignedInteger(v) {}
        Value(unsigned long v) : kind(Kind::Unsigned), unsignedInteger(v) {}
        Value(unsigned long long v) : kind(Kind::Unsigned), unsignedInteger(v) {}
        Value(float v) : kind(Kind::Real), real(v) {}
        Value(double v) : kind(Kind::Real), real(v) {}
        Value(bool v) : kind(Kind::Boolean), boolean(v) {}
        Value(std::nullptr_t) : kind(Kind::Null), integer(0) {}
        Value(const char* v) : kind(Kind::Text), text(v) {}
        Value(std::string_view v) : kind(Kind::Text), text(v) {}
        Value(const std::string& v) : kind(Kind::Text), text(v) {}
        Value(std::span<const Value> v) : kind(Kind::Array), array(v) {}
        Value(std::span<const Field> v) : kind(Kind::Object), object(v) {}

    private:
        friend class EventLog;
        Kind kind;
        union {
            int64_t integer;
            uint64_t unsignedInteger;
            double real;
            bool boolean;
            std::string_view text;
            std::span<const Value> array;
            std::span<const Field> object;
        };
    };
    struct Field {
        std::string_view key;
        Value value;
    };

    // Chosen for a braced list of plain fields: the record is written into memory the log
    // keeps, with no allocation of its own, as the same bytes the JSON path writes.
    void Record(std::string_view type, std::initializer_list<Field> fields);
    void Record(std::string_view type) { Record(type, std::initializer_list<Field>{}); }
    void Record(std::string_view type, const Fields& fields);
    // A log line of the game's own; also echoed to stderr when echoLogs is set.
    void Log(std::string_view text);

    // The lines kept so far: all of them, unless the log streams or keeps none.
    const std::vector<std::string>& Lines() const { return lines; }
    // Writes all lines, each followed by '\n'; false when the file cannot be written.
    bool WriteTo(const std::string& path) const;

    // From now on every record is written to file as it is made (the lines kept so far first)
    // and none is kept, so that a long run's memory stays flat. The first failed write is told
    // on stderr at once, as failureLine; later ones are not tried.
    void StreamTo(std::FILE* file, std::string failureLine);
    // Ends the stream: flushes and closes the file (stdout is only flushed). False when any
    // write failed.
    bool FinishStream();
    // From now on no record is kept: a run that writes no log must not grow with it.
    void KeepNone() {
        keepLines = false;
        lines.clear();
    }
    // Lines of one type, parsed, for tests and tools.
    std::vector<nlohmann::json> OfType(std::string_view type) const;

    bool echoLogs = false;

private:
    // Appends the record's line to `line`; false for what only the JSON path writes exactly:
    // text needing escapes or that may not be UTF-8, numbers that are not finite, a key the
    // record already has.
    bool Format(std::string_view type, std::initializer_list<Field> fields);
    bool FormatFields(std::span<const Field> fields, bool leading);
    bool FormatValue(const Value& value);
    static Fields ToJson(const Value& value);
    void Keep(std::string_view text);

    std::string line;
    double clockTime = 0.0;
    int64_t clockFrame = 0;
    std::vector<std::string> lines;
    bool keepLines = true;
    std::FILE* stream = nullptr;
    std::string streamFailure;
    bool streamFailed = false;

    void StreamFailed();
};

}  // namespace sw
