#include "platform/event_log.hpp"

#include <cmath>
#include <cstdio>

namespace sw {

namespace {

// Rounded to the microsecond so that logs compare byte for byte and stay readable.
double RoundedTime(double t) {
    return std::round(t * 1e6) / 1e6;
}

}  // namespace

void EventLog::Record(std::string_view type, const Fields& fields) {
    Fields record = Fields::object();
    record["t"] = RoundedTime(clockTime);
    record["frame"] = clockFrame;
    record["type"] = type;
    if (fields.is_object()) {
        for (const auto& [key, value] : fields.items()) {
            record[key] = value;
        }
    }
    Emit(record.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
}

void EventLog::Emit(std::string line) {
    if (stream != nullptr && !streamFailed &&
        (std::fputs(line.c_str(), stream) < 0 || std::fputc('\n', stream) == EOF)) {
        StreamFailed();
    }
    if (keepLines) {
        lines.push_back(std::move(line));
    }
}

void EventLog::StreamFailed() {
    streamFailed = true;
    std::fprintf(stderr, "%s\n", streamFailure.c_str());
}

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
    lines.clear();
}

bool EventLog::FinishStream() {
    if (stream == nullptr) {
        return true;
    }
    bool ok = std::fflush(stream) == 0;
    if (stream != stdout) {
        ok = std::fclose(stream) == 0 && ok;
    }
    stream = nullptr;
    if (!ok && !streamFailed) {
        StreamFailed();
    }
    return !streamFailed;
}

void EventLog::Log(std::string_view text) {
    Record("log", {{"text", text}});
    if (echoLogs) {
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
        nlohmann::json record = nlohmann::json::parse(line, nullptr, false);
        if (!record.is_discarded() && record.value("type", "") == type) {
            found.push_back(std::move(record));
        }
    }
    return found;
}

}  // namespace sw
