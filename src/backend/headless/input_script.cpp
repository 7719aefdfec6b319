#include "backend/headless/input_script.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <utility>

#include "platform/printable.hpp"

namespace sw {
namespace {

using Words = std::vector<std::string_view>;
using Kind = ScriptEvent::Kind;

enum class Operands { None, Point, Name, Text };

struct Action {
    std::string_view word;
    Kind kind;
    Operands operands;
};

constexpr Action kActions[] = {
    {"press", Kind::Press, Operands::Point},    {"move", Kind::Move, Operands::Point},
    {"release", Kind::Release, Operands::None}, {"tap", Kind::Tap, Operands::Point},
    {"button", Kind::Button, Operands::Name},   {"type", Kind::Type, Operands::Text},
};

constexpr size_t kMaxNumberLength = 64;
constexpr size_t kMaxScriptBytes = size_t{64} << 20;

// '\r' counts as a space, so CRLF scripts read like LF ones.
Words SplitWords(std::string_view line) {
    constexpr std::string_view kSpaces = " \t\r";
    line = line.substr(0, line.find('#'));
    Words words;
    size_t start = line.find_first_not_of(kSpaces);
    while (start != std::string_view::npos) {
        size_t end = std::min(line.find_first_of(kSpaces, start), line.size());
        words.push_back(line.substr(start, end - start));
        start = line.find_first_not_of(kSpaces, end);
    }
    return words;
}

// strtod on a terminated copy of the word. The character check keeps out what strtod would
// take besides plain decimals (hex, "inf", "nan"); under a locale with a decimal comma, "1.5"
// stops at the '.' and fails the whole-word check instead of reading as 1.
bool ParseFinite(std::string_view word, double& out) {
    if (word.empty() || word.size() > kMaxNumberLength ||
        word.find_first_not_of("0123456789+-.eE") != std::string_view::npos) {
        return false;
    }
    char copy[kMaxNumberLength + 1];
    std::memcpy(copy, word.data(), word.size());
    copy[word.size()] = '\0';
    char* end = nullptr;
    double value = std::strtod(copy, &end);
    if (end != copy + word.size() || !std::isfinite(value)) {
        return false;
    }
    out = value;
    return true;
}

bool ParseCoordinate(std::string_view word, float& out) {
    double value = 0.0;
    if (!ParseFinite(word, value) || std::fabs(value) > std::numeric_limits<float>::max()) {
        return false;
    }
    out = static_cast<float>(value);
    return true;
}

bool IsButtonName(std::string_view word) {
    constexpr std::string_view kNameChars =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789_-";
    return word.find_first_not_of(kNameChars) == std::string_view::npos;
}

// A word from the script as an error shows it: cut short and with control bytes escaped, so
// that a megabyte-long word or a terminal escape sequence cannot flood or drive the terminal.
std::string Quoted(std::string_view word) {
    return "'" + Printable(word) + "'";
}

const Action* FindAction(std::string_view word) {
    for (const Action& action : kActions) {
        if (action.word == word) {
            return &action;
        }
    }
    return nullptr;
}

std::string ExpectEnd(const Words& words, size_t used) {
    return words.size() > used ? "unexpected extra word " + Quoted(words[used]) : std::string();
}

// The words after the action; returns why they are wrong, or nothing.
std::string ParseOperands(const Action& action, const Words& words, ScriptEvent& event) {
    switch (action.operands) {
        case Operands::None:
            return ExpectEnd(words, 2);
        case Operands::Point:
            if (words.size() < 4) {
                return Quoted(action.word) + " needs x and y";
            }
            if (!ParseCoordinate(words[2], event.x)) {
                return "bad x " + Quoted(words[2]);
            }
            if (!ParseCoordinate(words[3], event.y)) {
                return "bad y " + Quoted(words[3]);
            }
            return ExpectEnd(words, 4);
        case Operands::Name:
            if (words.size() < 3) {
                return Quoted(action.word) + " needs a name";
            }
            if (!IsButtonName(words[2])) {
                return "bad button name " + Quoted(words[2]);
            }
            event.button = words[2];
            return ExpectEnd(words, 3);
        case Operands::Text:
            if (words.size() < 3) {
                return Quoted(action.word) + " needs text";
            }
            for (size_t i = 2; i < words.size(); ++i) {
                event.text.append(i > 2 ? " " : "").append(words[i]);
            }
            return {};
    }
    return {};
}

// A line with words; returns why it is wrong, or nothing.
std::string ParseEvent(const Words& words, ScriptEvent& event) {
    if (!ParseFinite(words[0], event.time)) {
        return "bad time " + Quoted(words[0]);
    }
    if (event.time < 0.0) {
        return "bad time " + Quoted(words[0]) + " (must not be negative)";
    }
    if (words.size() < 2) {
        return "missing action after the time";
    }
    const Action* action = FindAction(words[1]);
    if (action == nullptr) {
        return "unknown action " + Quoted(words[1]);
    }
    event.kind = action->kind;
    return ParseOperands(*action, words, event);
}

std::string ErrorAt(std::string_view scriptName, size_t lineNumber, const std::string& why) {
    std::string error(scriptName);
    error.append(":").append(std::to_string(lineNumber)).append(": ").append(why);
    return error;
}

// Only a regular file, opened without blocking and read up to a cap: a named pipe with no
// writer or an endless device must not hang or exhaust the start.
bool ReadFile(const std::string& path, std::string& text, std::string& why) {
    const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        why = "cannot read file";
        return false;
    }
    struct stat info {};
    bool ok = fstat(fd, &info) == 0 && S_ISREG(info.st_mode);
    why = ok ? "" : "not a regular file";
    char buffer[4096];
    ssize_t count = 0;
    while (ok && (count = read(fd, buffer, sizeof buffer)) != 0) {
        if (count < 0 && errno != EINTR) {
            why = "cannot read file";
            ok = false;
        } else if (count > 0) {
            text.append(buffer, static_cast<size_t>(count));
        }
        if (text.size() > kMaxScriptBytes) {
            why = "larger than 64 MiB";
            ok = false;
        }
    }
    close(fd);
    return ok;
}

}  // namespace

bool ParseInputScript(std::string_view text, std::string_view scriptName, InputScript& out,
                      std::string& error) {
    InputScript script;
    double lastTime = 0.0;
    size_t lineNumber = 0;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = std::min(text.find('\n', start), text.size());
        ++lineNumber;
        Words words = SplitWords(text.substr(start, end - start));
        start = end + 1;
        if (words.empty()) {
            continue;
        }
        ScriptEvent event{};
        std::string why = ParseEvent(words, event);
        if (why.empty() && event.time < lastTime) {
            why = "times must not go backwards";
        }
        if (!why.empty()) {
            error = ErrorAt(scriptName, lineNumber, why);
            return false;
        }
        lastTime = event.time;
        script.events.push_back(std::move(event));
    }
    out = std::move(script);
    return true;
}

bool LoadInputScript(const std::string& path, InputScript& out, std::string& error) {
    std::string text;
    std::string why;
    if (!ReadFile(path, text, why)) {
        error = path + ": " + why;
        return false;
    }
    return ParseInputScript(text, path, out, error);
}

}  // namespace sw
