#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace sw {

// Text from outside (a script's word, a file's key) made safe to echo on a terminal: control
// and non-ASCII bytes become \xNN, so no escape sequence reaches the terminal, and anything
// past maxChars is cut off with "...".
std::string Printable(std::string_view text, size_t maxChars = 40);

}  // namespace sw
