// Tiles screenshots into one picture, each shrunk to half its size with its name written
// above it: contact-sheet OUT COLUMNS NAME=PICTURE...
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <stb_easy_font.h>
#include <stb_image.h>
#include <stb_image_write.h>

namespace {

// Loads the pictures first, keeping names and pixels in two vectors matched by index, and only
// then sizes the sheet, since the first picture sets the cell size and the count sets the rows.
// Each cell, filled left to right and then down, is a label strip with the halved picture below
// it. Labels go through Write, which turns text into rectangles for Fill to paint. The exit code
// is 2 for too few arguments and 1 when a picture can't be read or the sheet can't be written.
constexpr int kLabelHeight = 34;
constexpr int kGap = 6;
constexpr float kLabelScale = 3.f;

struct Picture {
    int width = 0;
    int height = 0;
    // Three bytes a pixel, row after row from the top with no padding, so pixel (x, y) starts at
    // (y * width + x) * 3.
    std::vector<unsigned char> rgb;
};

// Paints a grey rectangle with x1 and y1 exclusive. Clamping to the sheet lets a label too long
// for the last column be cut off instead of writing outside the buffer.
void Fill(Picture& sheet, int x0, int y0, int x1, int y1, unsigned char shade) {
    for (int y = std::max(y0, 0); y < std::min(y1, sheet.height); ++y) {
        for (int x = std::max(x0, 0); x < std::min(x1, sheet.width); ++x) {
            unsigned char* p = &sheet.rgb[(static_cast<size_t>(y) * sheet.width + x) * 3];
            p[0] = p[1] = p[2] = shade;
        }
    }
}

// stb_easy_font's quads are axis-aligned rectangles of 2D points.
void Write(Picture& sheet, int x, int y, const std::string& text) {
    std::vector<char> buffer(99999);
    const int quads = stb_easy_font_print(0.f, 0.f, const_cast<char*>(text.c_str()), nullptr,
                                          buffer.data(), static_cast<int>(buffer.size()));
    const float* v = reinterpret_cast<const float*>(buffer.data());
    for (int q = 0; q < quads; ++q) {
        const float* corner = v + q * 16;  // four vertices of x, y, z and a colour word
        // Floats 0 and 1 are the first vertex's x and y; 8 and 9 belong to the third, the opposite
        // corner, as each vertex takes four floats.
        const int left = x + static_cast<int>(corner[0] * kLabelScale);
        const int top = y + static_cast<int>(corner[1] * kLabelScale);
        const int right = x + static_cast<int>(corner[8] * kLabelScale);
        const int bottom = y + static_cast<int>(corner[9] * kLabelScale);
        Fill(sheet, left, top, right, bottom, 240);
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 4) {
        std::fprintf(stderr, "usage: contact-sheet OUT COLUMNS NAME=PICTURE...\n");
        return 2;
    }
    // A word that is no number gives 0, which the loop refuses before columns is used as a
    // divisor.
    const int columns = std::atoi(argv[2]);
    std::vector<Picture> pictures;
    std::vector<std::string> names;
    for (int i = 3; i < argc; ++i) {
        const std::string arg = argv[i];
        const size_t eq = arg.find('=');
        Picture p;
        int channels = 0;
        unsigned char* data =
            stbi_load(arg.substr(eq + 1).c_str(), &p.width, &p.height, &channels, 3);
        if (eq == std::string::npos || data == nullptr || columns < 1) {
            std::fprintf(stderr, "contact-sheet: cannot read '%s'\n", arg.c_str());
            return 1;
        }
        p.rgb.assign(data, data + static_cast<size_t>(p.width) * p.height * 3);
        stbi_image_free(data);
        names.push_back(arg.substr(0, eq));
        pictures.push_back(std::move(p));
    }
    const int cellWidth = pictures[0].width / 2;
    const int cellHeight = pictures[0].height / 2;
    // Rounds up: 5 pictures in 2 columns give (5 + 1) / 2 = 3 rows.
    const int rows = (static_cast<int>(pictures.size()) + columns - 1) / columns;
    Picture sheet;
    sheet.width = columns * (cellWidth + kGap) + kGap;
    sheet.height = rows * (cellHeight + kLabelHeight + kGap) + kGap;
    sheet.rgb.assign(static_cast<size_t>(sheet.width) * sheet.height * 3, 32);
    for (size_t i = 0; i < pictures.size(); ++i) {
        const Picture& p = pictures[i];
        const int x0 = kGap + static_cast<int>(i % columns) * (cellWidth + kGap);
        const int y0 = kGap + static_cast<int>(i / columns) * (cellHeight + kLabelHeight + kGap);
        Write(sheet, x0 + 4, y0 + 6, names[i]);
        // A box filter over two by two pixels.
        for (int y = 0; y < cellHeight && 2 * y + 1 < p.height; ++y) {
            for (int x = 0; x < cellWidth && 2 * x + 1 < p.width; ++x) {
                for (int c = 0; c < 3; ++c) {
                    const auto at = [&](int px, int py) {
                        return p.rgb[(static_cast<size_t>(py) * p.width + px) * 3 + c];
                    };
                    const int sum = at(2 * x, 2 * y) + at(2 * x + 1, 2 * y) + at(2 * x, 2 * y + 1) +
                                    at(2 * x + 1, 2 * y + 1);
                    sheet.rgb[(static_cast<size_t>(y0 + kLabelHeight + y) * sheet.width + x0 + x) *
                                  3 +
                              c] = static_cast<unsigned char>(sum / 4);
                }
            }
        }
    }
    if (stbi_write_png(argv[1], sheet.width, sheet.height, 3, sheet.rgb.data(), sheet.width * 3) ==
        0) {
        std::fprintf(stderr, "contact-sheet: cannot write '%s'\n", argv[1]);
        return 1;
    }
    return 0;
}
