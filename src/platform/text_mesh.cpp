/*
 * Copies text into the fixed buffer, cut at kCapacity bytes, and terminates it.
 */
#include "platform/text_mesh.hpp"

#include <algorithm>
#include <cstring>

namespace sw {

void TextMesh::SetText(std::string_view value) {
    length = std::min(value.size(), kCapacity);
    std::memcpy(buffer.data(), value.data(), length);
    buffer[length] = '\0';
}

}  // namespace sw
