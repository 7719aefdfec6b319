/*
 * Escapes text byte by byte, backslash included, so that a printed \xNN is never literal input.
 */
#include "platform/printable.hpp"

namespace sw {

std::string Printable(std::string_view text, size_t maxChars) {
    constexpr char kHex[] = "0123456789abcdef";
    std::string out;
    // Counts input bytes; an escaped one prints as four characters.
    const bool cut = text.size() > maxChars;
    for (unsigned char c : text.substr(0, maxChars)) {
        if (c >= 0x20 && c < 0x7f && c != '\\') {
            out.push_back(static_cast<char>(c));
        } else {
            // As c is unsigned, 0xe9 gives index 14, not a negative one.
            out.append("\\x").push_back(kHex[c >> 4]);
            out.push_back(kHex[c & 0xf]);
        }
    }
    if (cut) {
        out.append("...");
    }
    return out;
}

}  // namespace sw
