#include "backend/desktop/screenshot.hpp"

#include <algorithm>
#include <cstdint>
#include <cstdio>

#include <GLES3/gl3.h>
#include <stb_image_write.h>

namespace sw {

bool WriteFramePng(const std::string& path, glm::ivec2 size) {
    if (size.x <= 0 || size.y <= 0) {
        return false;
    }
    const size_t width = static_cast<size_t>(size.x);
    const size_t height = static_cast<size_t>(size.y);
    std::vector<uint8_t> rgba(width * height * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, size.x, size.y, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    // GL rows run bottom-up and PNG rows top-down; alpha is left out, as blending leaves it
    // meaningless in the frame.
    std::vector<uint8_t> rgb(width * height * 3);
    for (size_t y = 0; y < height; ++y) {
        const uint8_t* from = rgba.data() + (height - 1 - y) * width * 4;
        uint8_t* to = rgb.data() + y * width * 3;
        for (size_t x = 0; x < width; ++x) {
            to[3 * x] = from[4 * x];
            to[3 * x + 1] = from[4 * x + 1];
            to[3 * x + 2] = from[4 * x + 2];
        }
    }
    return WriteRgbPng(path, size, rgb.data());
}

bool WriteRgbPng(const std::string& path, glm::ivec2 size, const uint8_t* rgb) {
    // Encoded in memory and written here, where every write is checked: the library's own
    // file writer ignores a short write, so a full disk gave a cut-off PNG and success.
    std::vector<uint8_t> png;
    const auto append = [](void* context, void* data, int count) {
        auto* bytes = static_cast<uint8_t*>(data);
        static_cast<std::vector<uint8_t>*>(context)->insert(
            static_cast<std::vector<uint8_t>*>(context)->end(), bytes, bytes + count);
    };
    if (stbi_write_png_to_func(append, &png, size.x, size.y, 3, rgb, size.x * 3) == 0) {
        return false;
    }
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) {
        return false;
    }
    bool ok = std::fwrite(png.data(), 1, png.size(), file) == png.size();
    ok = std::fflush(file) == 0 && ok;
    return std::fclose(file) == 0 && ok;
}

ScreenshotQueue::ScreenshotQueue(std::vector<ScreenshotRequest> requests)
    : pending(std::move(requests)) {
    std::stable_sort(
        pending.begin(), pending.end(),
        [](const ScreenshotRequest& a, const ScreenshotRequest& b) { return a.time < b.time; });
}

bool ScreenshotQueue::NextDue(double gameTime, std::string& path) {
    // The tolerance keeps a time such as 0.1 from landing a frame late through rounding.
    if (empty() || pending[next].time > gameTime + 1e-9) {
        return false;
    }
    path = pending[next++].path;
    return true;
}

}  // namespace sw
