/*
 * Filters text one UTF-8 sequence at a time: CleanText decodes at its position, copies the
 * original bytes of what it keeps and steps on by the decoded length.
 */
#include "platform/text_filter.hpp"

#include <cstdint>

namespace sw {
namespace {

// Length of the UTF-8 sequence at text[at] and its code point; 0 when it is not valid UTF-8
// (a stray continuation byte, a short or overlong sequence, a surrogate, past U+10FFFF).
size_t DecodeUtf8(std::string_view text, size_t at, uint32_t& codePoint) {
    // char may be signed; unsigned bytes keep the comparisons and shifts right.
    const auto byte = [&](size_t i) { return static_cast<uint8_t>(text[i]); };
    const uint8_t lead = byte(at);
    size_t length = 0;
    uint32_t minimum = 0;
    if (lead < 0x80) {
        codePoint = lead;
        return 1;
    }
    if ((lead & 0xE0) == 0xC0) {
        length = 2, codePoint = lead & 0x1F, minimum = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3, codePoint = lead & 0x0F, minimum = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4, codePoint = lead & 0x07, minimum = 0x10000;
    } else {
        return 0;
    }
    if (at + length > text.size()) {
        return 0;
    }
    for (size_t i = 1; i < length; ++i) {
        if ((byte(at + i) & 0xC0) != 0x80) {
            return 0;
        }
        // Each continuation byte adds six bits: C3 A9 gives 0x03, then 0x03 << 6 | 0x29 = 0xE9.
        codePoint = (codePoint << 6) | (byte(at + i) & 0x3F);
    }
    const bool surrogate = codePoint >= 0xD800 && codePoint <= 0xDFFF;
    // The minimum catches overlong forms: C0 80 decodes to 0, below 0x80.
    if (codePoint < minimum || codePoint > 0x10FFFF || surrogate) {
        return 0;
    }
    return length;
}

bool IsControl(uint32_t codePoint) {
    return codePoint < 0x20 || (codePoint >= 0x7F && codePoint <= 0x9F);
}

}  // namespace

std::string CleanText(std::string_view text, size_t maxCharacters) {
    std::string clean;
    size_t characters = 0;
    size_t at = 0;
    while (at < text.size() && characters < maxCharacters) {
        uint32_t codePoint = 0;
        const size_t length = DecodeUtf8(text, at, codePoint);
        if (length == 0) {
            // Skips a single byte, so a valid sequence right after a broken lead is still found.
            ++at;
            continue;
        }
        // Dropped controls do not count towards maxCharacters.
        if (!IsControl(codePoint)) {
            clean.append(text.substr(at, length));
            ++characters;
        }
        at += length;
    }
    return clean;
}

}  // namespace sw
