#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace sw {

// Everything that leaves the game (log lines, analytics, preference writes, state changes, ...)
// is recorded here as one JSON object per line, so tests and replays can read a run back.
// Keys keep their insertion order: "t", "frame" and "type" lead every record.
class EventLog {
public:
    using Fields = nlohmann::ordered_json;

    // Stamped on every later record; the engine calls it at the start of each frame.
    void SetClock(double gameTime, int64_t frame) {
        clockTime = gameTime;
        clockFrame = frame;
    }

    void Record(std::string_view type, const Fields& fields = Fields::object());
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
    double clockTime = 0.0;
    int64_t clockFrame = 0;
    std::vector<std::string> lines;
    bool keepLines = true;
    std::FILE* stream = nullptr;
    std::string streamFailure;
    bool streamFailed = false;

    void Emit(std::string line);
    void StreamFailed();
};

}  // namespace sw
