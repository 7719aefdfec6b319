/*
 * Turns the query part of a page address into UrlOptions, one key=value pair at a time.
 * ParseUrlOptions cuts the text at each '&' and hands every non-empty pair to Apply, which checks
 * the value for its key and stores it, or returns false so that the pair is reported. Text is
 * taken as it stands, with no percent-decoding, and a later valid seed replaces an earlier one:
 * seed=5&seed=7 runs with 7.
 */
#include "backend/web/url_options.hpp"

#include <cerrno>
#include <cstdlib>

#include "backend/common/number_text.hpp"

namespace sw {
namespace {

constexpr int kMaxLevel = 1000000;
constexpr double kMaxSeconds = 1e6;

// The browser's C++ library has no floating-point from_chars.
bool ParseSeconds(std::string_view text, double& out) {
    const std::string copy(text);
    char* end = nullptr;
    // strtod sets errno on a range error but never clears it, so an old error would reject a good
    // value.
    errno = 0;
    const double value = std::strtod(copy.c_str(), &end);
    // The range test is negated so that NaN, which fails both comparisons, is turned away too;
    // 1000000 itself still passes.
    if (copy.empty() || end != copy.c_str() + copy.size() || errno != 0 ||
        !(value > 0.0 && value <= kMaxSeconds)) {
        return false;
    }
    out = value;
    return true;
}

bool Apply(std::string_view key, std::string_view value, UrlOptions& options) {
    Options& run = options.run;
    if (key == "seed") {
        uint64_t seed = 0;
        if (!ParseWhole(value, seed)) {
            return false;
        }
        run.seed = seed;
        return true;
    }
    if (key == "autoplay") {
        if (value == "0") {
            run.autoplay = Options::Autoplay::Off;
        } else if (value == "1") {
            run.autoplay = Options::Autoplay::Win;
        } else if (value == "lose") {
            run.autoplay = Options::Autoplay::Lose;
        } else {
            return false;
        }
        return true;
    }
    if (key == "level") {
        return ParseIntIn(value, 1, kMaxLevel, options.level);
    }
    if (key == "levels") {
        return ParseIntIn(value, 1, kMaxLevel, run.levels);
    }
    if (key == "seconds") {
        return ParseSeconds(value, run.seconds);
    }
    return false;
}

}  // namespace

UrlOptions ParseUrlOptions(std::string_view query, std::vector<std::string>& problems) {
    UrlOptions options;
    if (!query.empty() && query.front() == '?') {
        query.remove_prefix(1);
    }
    while (!query.empty()) {
        const size_t amp = query.find('&');
        const std::string_view pair = query.substr(0, amp);
        query = amp == std::string_view::npos ? std::string_view() : query.substr(amp + 1);
        if (pair.empty()) {
            continue;
        }
        // Cut at the first '=', so a=b=c has the value b=c; without one, the whole pair is the key
        // and the value is empty.
        const size_t equals = pair.find('=');
        const std::string_view key = pair.substr(0, equals);
        const std::string_view value =
            equals == std::string_view::npos ? std::string_view() : pair.substr(equals + 1);
        if (!Apply(key, value, options)) {
            problems.push_back("snipwire: option '" + std::string(pair) + "' left out");
        }
    }
    return options;
}

}  // namespace sw
