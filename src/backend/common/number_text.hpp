#pragma once

#include <charconv>
#include <string_view>
#include <system_error>

// Numbers read from text a person typed (a command line, a page's address): the whole text or
// nothing, in the same way on every backend.
namespace sw {

// from_chars takes no sign for unsigned types, no leading spaces and ignores the locale.
template <typename T>
bool ParseWhole(std::string_view text, T& out) {
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && ptr == end;
}

// A whole number from low to high; `out` is left alone otherwise.
inline bool ParseIntIn(std::string_view text, int low, int high, int& out) {
    int value = 0;
    if (!ParseWhole(text, value) || value < low || value > high) {
        return false;
    }
    out = value;
    return true;
}

}  // namespace sw
