#pragma once

#include <string>
#include <string_view>

namespace sw {

// The text without control characters (ASCII and C1, and DEL), cut to at most maxCharacters
// characters without splitting one. Bytes that are not valid UTF-8 count as control
// characters, so what is left is always valid UTF-8.
std::string CleanText(std::string_view text, size_t maxCharacters);

}  // namespace sw
