#include "backend/gl/program_cache.hpp"

#include <algorithm>
#include <cstring>

namespace sw {
namespace {

constexpr char kMagic[4] = {'S', 'W', 'P', 'C'};
// Raised whenever the layout below changes: a cache of another layout is dropped whole.
constexpr uint32_t kVersion = 1;

constexpr uint64_t kFnvOffset = 14695981039346656037ull;
constexpr uint64_t kFnvPrime = 1099511628211ull;

// FNV-1a: stable from run to run and build to build, which std::hash need not be.
uint64_t Fnv(std::string_view bytes, uint64_t hash = kFnvOffset) {
    for (const char byte : bytes) {
        hash = (hash ^ static_cast<unsigned char>(byte)) * kFnvPrime;
    }
    return hash;
}

uint64_t SourcesHash(const char* vertexSource, const char* fragmentSource) {
    // The separator keeps "ab" + "c" apart from "a" + "bc".
    return Fnv(fragmentSource, Fnv(std::string_view("\0", 1), Fnv(vertexSource)));
}

template <typename T>
void Put(std::string& out, T value) {
    char bytes[sizeof(T)];
    std::memcpy(bytes, &value, sizeof(T));
    out.append(bytes, sizeof(T));
}

// The fixed part of an entry, ahead of its binary.
struct EntryHead {
    uint64_t sources = 0;
    uint32_t format = 0;
    uint32_t length = 0;
};

std::string HeadBytes(const EntryHead& head) {
    std::string out;
    Put(out, head.sources);
    Put(out, head.format);
    Put(out, head.length);
    return out;
}

uint64_t Checksum(const EntryHead& head, std::string_view binary) {
    return Fnv(binary, Fnv(HeadBytes(head)));
}

// Reads fixed-size values and runs of bytes off the front, never past the end.
class Reader {
public:
    explicit Reader(std::string_view bytes) : rest(bytes) {}

    template <typename T>
    bool Take(T& value) {
        std::string_view bytes;
        if (!Take(sizeof(T), bytes)) {
            return false;
        }
        std::memcpy(&value, bytes.data(), sizeof(T));
        return true;
    }
    bool Take(size_t count, std::string_view& bytes) {
        if (count > rest.size()) {
            return false;
        }
        bytes = rest.substr(0, count);
        rest.remove_prefix(count);
        return true;
    }
    bool empty() const { return rest.empty(); }

private:
    std::string_view rest;
};

std::string GlString(GLenum name) {
    const auto* text = reinterpret_cast<const char*>(glGetString(name));
    return text != nullptr ? text : "";
}

}  // namespace

void ProgramCache::Load(std::string_view bytes) {
    entries.clear();
    dirty = false;
    GLint formats = 0;
    glGetIntegerv(GL_NUM_PROGRAM_BINARY_FORMATS, &formats);
    enabled = formats > 0;
    if (!enabled) {
        return;
    }
    // A binary is only good for the driver that made it, down to its version.
    driver = GlString(GL_VENDOR) + '\n' + GlString(GL_RENDERER) + '\n' + GlString(GL_VERSION) +
             '\n' + GlString(GL_SHADING_LANGUAGE_VERSION);
    if (bytes.size() > kMaxBytes) {
        return;
    }
    Reader reader(bytes);
    std::string_view magic;
    uint32_t version = 0;
    uint32_t driverLength = 0;
    std::string_view writtenBy;
    if (!reader.Take(sizeof kMagic, magic) || magic != std::string_view(kMagic, sizeof kMagic) ||
        !reader.Take(version) || version != kVersion || !reader.Take(driverLength) ||
        !reader.Take(driverLength, writtenBy) || writtenBy != driver) {
        return;
    }
    // Past a damaged entry its length cannot be trusted, so nothing after it is either.
    while (!reader.empty()) {
        EntryHead head;
        uint64_t checksum = 0;
        std::string_view binary;
        if (!reader.Take(head.sources) || !reader.Take(head.format) || !reader.Take(head.length) ||
            !reader.Take(checksum) || !reader.Take(head.length, binary) ||
            checksum != Checksum(head, binary)) {
            return;
        }
        entries.push_back({head.sources, head.format, std::string(binary), false});
    }
}

GLuint ProgramCache::Find(const char* vertexSource, const char* fragmentSource) {
    const uint64_t sources = SourcesHash(vertexSource, fragmentSource);
    const auto entry = std::find_if(entries.begin(), entries.end(),
                                    [sources](const Entry& e) { return e.sources == sources; });
    if (entry == entries.end()) {
        return 0;
    }
    const GLuint program = glCreateProgram();
    glProgramBinary(program, entry->format, entry->binary.data(),
                    static_cast<GLsizei>(entry->binary.size()));
    GLint ok = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (ok != GL_TRUE) {
        // A driver updated in place keeps its name but may refuse its old binaries.
        glDeleteProgram(program);
        entries.erase(entry);
        return 0;
    }
    entry->used = true;
    return program;
}

void ProgramCache::Keep(GLuint program, const char* vertexSource, const char* fragmentSource) {
    if (!enabled) {
        return;
    }
    GLint length = 0;
    glGetProgramiv(program, GL_PROGRAM_BINARY_LENGTH, &length);
    if (length <= 0) {
        return;
    }
    Entry entry{SourcesHash(vertexSource, fragmentSource), 0,
                std::string(static_cast<size_t>(length), '\0'), true};
    GLsizei written = 0;
    glGetProgramBinary(program, length, &written, &entry.format, entry.binary.data());
    if (written <= 0) {
        return;
    }
    entry.binary.resize(static_cast<size_t>(written));
    std::erase_if(entries, [&entry](const Entry& e) { return e.sources == entry.sources; });
    entries.push_back(std::move(entry));
    dirty = true;
}

std::string ProgramCache::Save() const {
    std::string out(kMagic, sizeof kMagic);
    Put(out, kVersion);
    Put(out, static_cast<uint32_t>(driver.size()));
    out += driver;
    // Programs this run did not build belong to sources the game no longer has.
    for (const Entry& entry : entries) {
        if (!entry.used) {
            continue;
        }
        const EntryHead head{entry.sources, entry.format,
                             static_cast<uint32_t>(entry.binary.size())};
        Put(out, head.sources);
        Put(out, head.format);
        Put(out, head.length);
        Put(out, Checksum(head, entry.binary));
        out += entry.binary;
    }
    return out;
}

}  // namespace sw
