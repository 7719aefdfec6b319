#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <GLES3/gl3.h>

namespace sw {

// Linked programs kept as the driver's own binaries, so that a later run loads them instead of
// compiling: the first compile in a process pays for starting the driver's compiler, some 8 ms
// under Mesa even with its shader cache warm, and a single program compiled at the start pays
// it again. Bytes in and out only; where they are kept is the caller's business. Where the
// driver has no binary formats (WebGL) the cache finds nothing and keeps nothing.
class ProgramCache {
public:
    // Bytes larger than this are not a cache of ours: they are dropped unread.
    static constexpr size_t kMaxBytes = size_t{16} << 20;

    // Needs the current context. Takes what Save wrote in an earlier run; a cache written by
    // another driver, or one damaged anywhere before an entry, is dropped from there on.
    void Load(std::string_view bytes);
    // A linked program from the kept binary of these sources, else 0. A binary the driver
    // refuses is forgotten.
    GLuint Find(const char* vertexSource, const char* fragmentSource);
    // Whether a program about to be linked should be made retrievable for Keep.
    bool keeps() const { return enabled; }
    // Keeps the binary of a program just linked from these sources.
    void Keep(GLuint program, const char* vertexSource, const char* fragmentSource);

    // Whether this run kept a program the bytes it loaded lacked.
    bool changed() const { return dirty; }
    // The programs this run found or kept, for Load in a later run; no GL.
    std::string Save() const;

private:
    struct Entry {
        uint64_t sources = 0;
        GLenum format = 0;
        std::string binary;
        bool used = false;
    };

    std::string driver;
    std::vector<Entry> entries;
    bool enabled = false;
    bool dirty = false;
};

}  // namespace sw
