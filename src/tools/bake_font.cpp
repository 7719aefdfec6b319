// Bakes the game's font into its glyph atlas and writes it as a C++ source, so that the web
// build carries the atlas rather than the font file: bake_font FONT.ttf OUT.cpp
#include <cstdio>
#include <string>

#include "backend/gl/font_atlas.hpp"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fputs("usage: bake_font FONT.ttf OUT.cpp\n", stderr);
        return 2;
    }
    sw::FontAtlas atlas;
    std::string error;
    if (!atlas.Load(argv[1], error)) {
        std::fprintf(stderr, "bake_font: %s\n", error.c_str());
        return 1;
    }
    const std::vector<unsigned char> bytes = atlas.Bake();
    std::FILE* out = std::fopen(argv[2], "w");
    if (out == nullptr) {
        std::fprintf(stderr, "bake_font: cannot write '%s'\n", argv[2]);
        return 1;
    }
    std::fputs(
        "#include <cstddef>\n\nnamespace sw {\n\nextern const unsigned char kBakedFont[];\n"
        "extern const size_t kBakedFontSize;\nconst unsigned char kBakedFont[] = {",
        out);
    for (size_t i = 0; i < bytes.size(); ++i) {
        std::fprintf(out, "%s%u,", i % 24 == 0 ? "\n" : "", bytes[i]);
    }
    std::fprintf(out, "\n};\nconst size_t kBakedFontSize = %zu;\n\n}  // namespace sw\n",
                 bytes.size());
    return std::fclose(out) == 0 ? 0 : 1;
}
