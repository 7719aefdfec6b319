/*
 * Turns a loaded atlas into a string of bytes and back. Bake writes a tag, the metrics and the
 * picture down to its last used row; LoadBaked reads the same fields in the same order, so the two
 * must change together. Values are copied as raw memory, so writer and reader need the same struct
 * layout and byte order.
 */
#include <cstring>

#include "backend/gl/font_atlas.hpp"

namespace sw {
namespace {

// "SWF1", the cap height, the glyph table, the number of picture rows used, then those rows;
// the rest of the picture is empty.
constexpr char kMagic[4] = {'S', 'W', 'F', '1'};

template <typename T>
void Put(std::vector<unsigned char>& out, const T& value) {
    const auto* bytes = reinterpret_cast<const unsigned char*>(&value);
    out.insert(out.end(), bytes, bytes + sizeof(T));
}

template <typename T>
bool Take(std::span<const unsigned char>& in, T& value) {
    if (in.size() < sizeof(T)) {
        return false;
    }
    std::memcpy(&value, in.data(), sizeof(T));
    in = in.subspan(sizeof(T));
    return true;
}

}  // namespace

std::vector<unsigned char> FontAtlas::Bake() const {
    std::vector<unsigned char> out(std::begin(kMagic), std::end(kMagic));
    Put(out, capHeight);
    Put(out, glyphs);
    int32_t rows = 0;
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            if (pixels[static_cast<size_t>(y) * kWidth + x] != 0) {
                // Ends as one past the last row with ink: if that is row 199, rows is 200 and
                // 102400 bytes follow.
                rows = y + 1;
                break;
            }
        }
    }
    Put(out, rows);
    out.insert(out.end(), pixels.begin(), pixels.begin() + static_cast<ptrdiff_t>(rows) * kWidth);
    return out;
}

bool FontAtlas::LoadBaked(std::span<const unsigned char> bytes) {
    // Cleared first, so loaded() is false after a failed read.
    pixels.clear();
    int32_t rows = 0;
    if (bytes.size() < sizeof(kMagic) || std::memcmp(bytes.data(), kMagic, sizeof(kMagic)) != 0) {
        return false;
    }
    bytes = bytes.subspan(sizeof(kMagic));
    // What remains must be exactly that many full rows, neither fewer bytes nor more.
    if (!Take(bytes, capHeight) || !Take(bytes, glyphs) || !Take(bytes, rows) || rows < 0 ||
        rows > kHeight || bytes.size() != static_cast<size_t>(rows) * kWidth) {
        return false;
    }
    pixels.assign(static_cast<size_t>(kWidth) * kHeight, 0);
    std::memcpy(pixels.data(), bytes.data(), bytes.size());
    return true;
}

}  // namespace sw
