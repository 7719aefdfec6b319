// Shader programs kept as the driver's binaries: what a later run loads instead of compiling,
// what it refuses, and the file they are kept in.

#include "backend/gl/program_cache.hpp"

#include <sys/stat.h>

#include <unistd.h>
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "backend/desktop/gl_context.hpp"
#include "backend/desktop/program_cache_file.hpp"
#include "backend/desktop/window.hpp"
#include "backend/gl/gl_program.hpp"
#include "test_environment.hpp"

namespace sw {
namespace {

namespace fs = std::filesystem;

// One triangle over the window in the colour of a uniform, which a program loaded from a
// binary has reset and must still find.
constexpr const char* kVertex = R"(#version 300 es
void main() {
    vec2 corner = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
    gl_Position = vec4(corner * 2.0 - 1.0, 0.0, 1.0);
}
)";
constexpr const char* kFragment = R"(#version 300 es
precision mediump float;
uniform vec4 uColor;
out vec4 outColor;
void main() { outColor = uColor; }
)";
constexpr const char* kOtherFragment = R"(#version 300 es
precision mediump float;
out vec4 outColor;
void main() { outColor = vec4(1.0); }
)";

// The layout Save writes: magic, version, the driver's name's length and the name, then per
// entry the sources' hash, the format, the binary's length, a checksum, the binary.
constexpr size_t kDriverLengthAt = 8;
constexpr size_t kEntryHeadBytes = 24;

uint32_t U32At(const std::string& bytes, size_t at) {
    uint32_t value = 0;
    std::memcpy(&value, bytes.data() + at, sizeof value);
    return value;
}

void SetU32At(std::string& bytes, size_t at, uint32_t value) {
    std::memcpy(bytes.data() + at, &value, sizeof value);
}

size_t FirstEntryAt(const std::string& bytes) {
    return kDriverLengthAt + 4 + U32At(bytes, kDriverLengthAt);
}

uint64_t Fnv(std::string_view bytes, uint64_t hash = 14695981039346656037ull) {
    for (const char byte : bytes) {
        hash = (hash ^ static_cast<unsigned char>(byte)) * 1099511628211ull;
    }
    return hash;
}

// The first entry's binary replaced by zeroes under a checksum that holds: what a driver
// updated in place, keeping its name, would make of its old binaries.
std::string Refusable(std::string bytes) {
    const size_t entry = FirstEntryAt(bytes);
    const size_t binary = entry + kEntryHeadBytes;
    const size_t length = U32At(bytes, entry + 12);
    std::fill_n(bytes.begin() + static_cast<std::ptrdiff_t>(binary), length, '\0');
    const uint64_t checksum = Fnv(std::string_view(bytes).substr(binary, length),
                                  Fnv(std::string_view(bytes).substr(entry, 16)));
    std::memcpy(bytes.data() + entry + 16, &checksum, sizeof checksum);
    return bytes;
}

class ProgramCacheTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!testing::EnsureDisplay()) {
            GTEST_SKIP() << "no X display, and Xvfb would not start";
        }
        std::string error;
        ASSERT_TRUE(window.Open(Window::kDefaultWidth, Window::kDefaultHeight, context, error))
            << error;
        GLint formats = 0;
        glGetIntegerv(GL_NUM_PROGRAM_BINARY_FORMATS, &formats);
        if (formats == 0) {
            GTEST_SKIP() << "the driver keeps no program binaries";
        }
    }

    // The cache's bytes after building the program from cold.
    std::string ColdBytes() {
        ProgramCache cache;
        cache.Load("");
        std::string error;
        const GLuint program = BuildProgram(kVertex, kFragment, error, &cache);
        EXPECT_NE(program, 0u) << error;
        EXPECT_TRUE(cache.changed());
        glDeleteProgram(program);
        return cache.Save();
    }

    // The colour the program draws the window's middle in, given that colour; 0 for none.
    uint32_t Draw(GLuint program) {
        const glm::ivec2 size = window.framebufferSize();
        glViewport(0, 0, size.x, size.y);
        glClearColor(0.f, 0.f, 0.f, 1.f);
        glClear(GL_COLOR_BUFFER_BIT);
        glUseProgram(program);
        glUniform4f(glGetUniformLocation(program, "uColor"), 0.2f, 0.4f, 0.6f, 1.f);
        glDrawArrays(GL_TRIANGLES, 0, 3);
        glUseProgram(0);
        uint32_t pixel = 0;
        glReadPixels(size.x / 2, size.y / 2, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, &pixel);
        return pixel;
    }

    static constexpr uint32_t kDrawn = 0xff996633;  // 0.2, 0.4, 0.6, 1 as RGBA bytes

    Window window;
    GlContext context;
};

TEST_F(ProgramCacheTest, AProgramKeptInOneRunIsLoadedInTheNextAndDrawsTheSame) {
    const std::string bytes = ColdBytes();

    ProgramCache cache;
    cache.Load(bytes);
    std::string error;
    const GLuint loaded = BuildProgram(kVertex, kFragment, error, &cache);
    ASSERT_NE(loaded, 0u) << error;
    EXPECT_EQ(Draw(loaded), kDrawn);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    // Nothing compiled, so nothing to write again, and the same bytes if it were.
    EXPECT_FALSE(cache.changed());
    EXPECT_EQ(cache.Save(), bytes);
    EXPECT_EQ(cache.Find(kVertex, kOtherFragment), 0u);
    glDeleteProgram(loaded);
}

TEST_F(ProgramCacheTest, ADamagedOrForeignCacheIsIgnoredAndTheProgramCompiled) {
    const std::string good = ColdBytes();
    const size_t entry = FirstEntryAt(good);
    ASSERT_GT(good.size(), entry + kEntryHeadBytes);
    struct Case {
        const char* name;
        std::string bytes;
    };
    std::vector<Case> cases = {
        {"empty", ""},
        {"wrong magic", good},
        {"another layout", good},
        {"another driver", good},
        {"truncated header", good.substr(0, kDriverLengthAt + 2)},
        {"driver name past the end", good},
        {"entry cut short", good.substr(0, good.size() - 1)},
        {"entry length past the end", good},
        {"flipped byte in the binary", good},
        {"flipped byte in the checksum", good},
        {"larger than a cache may be", good + std::string(ProgramCache::kMaxBytes, '\0')},
        {"a binary the driver refuses", Refusable(good)},
    };
    cases[1].bytes[0] ^= 1;
    cases[2].bytes[4] ^= 1;
    cases[3].bytes[kDriverLengthAt + 4] ^= 1;
    SetU32At(cases[5].bytes, kDriverLengthAt, 1u << 30);
    SetU32At(cases[7].bytes, entry + 12, 0xfffffff0u);
    cases[8].bytes.back() ^= 0x10;
    cases[9].bytes[entry + 16] ^= 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ProgramCache cache;
        cache.Load(c.bytes);
        EXPECT_EQ(cache.Find(kVertex, kFragment), 0u);
        std::string error;
        const GLuint program = BuildProgram(kVertex, kFragment, error, &cache);
        ASSERT_NE(program, 0u) << error;
        EXPECT_EQ(Draw(program), kDrawn);
        // Compiled, so kept again for the next run.
        EXPECT_TRUE(cache.changed());
        EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
        glDeleteProgram(program);
    }
}

// The file's tests need no display: bytes in and out of a folder of their own, which the
// cache's path comes from.
class ProgramCacheFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder = fs::path(::testing::TempDir()) / ("snipwire-programs-" + std::to_string(getpid()));
        fs::remove_all(folder);
        fs::create_directories(folder);
    }
    void TearDown() override { fs::remove_all(folder); }

    fs::path folder;
};

TEST_F(ProgramCacheFileTest, ThePathFollowsTheCacheFolderOrTheHome) {
    struct Case {
        const char* xdg;
        const char* home;
        std::string path;
    };
    const Case cases[] = {
        {"/x/cache", "/h", "/x/cache/snipwire/programs.bin"},
        // A relative folder is ignored.
        {"cache", "/h", "/h/.cache/snipwire/programs.bin"},
        {nullptr, "/h", "/h/.cache/snipwire/programs.bin"},
        {nullptr, "", ""},
        {nullptr, nullptr, ""},
    };
    const auto saved = [](const char* name) -> std::optional<std::string> {
        const char* value = std::getenv(name);
        return value != nullptr ? std::optional<std::string>(value) : std::nullopt;
    };
    const auto set = [](const char* name, const char* value) {
        value != nullptr ? setenv(name, value, 1) : unsetenv(name);
    };
    const std::optional<std::string> xdg = saved("XDG_CACHE_HOME");
    const std::optional<std::string> home = saved("HOME");
    for (const Case& c : cases) {
        set("XDG_CACHE_HOME", c.xdg);
        set("HOME", c.home);
        EXPECT_EQ(ProgramCachePath(), c.path)
            << (c.xdg ? c.xdg : "-") << " " << (c.home ? c.home : "-");
    }
    set("XDG_CACHE_HOME", xdg ? xdg->c_str() : nullptr);
    set("HOME", home ? home->c_str() : nullptr);
}

TEST_F(ProgramCacheFileTest, WrittenBytesAreReadBackWhole) {
    const std::string path = (folder / "made" / "for it" / "programs.bin").string();
    std::string bytes(200000, '\0');
    for (size_t i = 0; i < bytes.size(); ++i) {
        bytes[i] = static_cast<char>(i * 7);
    }
    ::testing::internal::CaptureStderr();
    WriteProgramCacheFile(path, bytes);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(ReadProgramCacheFile(path), bytes);
    EXPECT_FALSE(fs::exists(path + ".tmp"));
    // A shorter cache replaces a longer one entirely.
    WriteProgramCacheFile(path, "short");
    EXPECT_EQ(ReadProgramCacheFile(path), "short");
}

TEST_F(ProgramCacheFileTest, WhatIsNoCacheFileReadsAsEmpty) {
    const fs::path large = folder / "large.bin";
    std::ofstream(large) << "x";
    fs::resize_file(large, ProgramCache::kMaxBytes + 1);
    const fs::path pipe = folder / "pipe";
    ASSERT_EQ(mkfifo(pipe.c_str(), 0644), 0);
    const fs::path cases[] = {folder / "missing.bin", folder, large, pipe};
    for (const fs::path& path : cases) {
        EXPECT_EQ(ReadProgramCacheFile(path.string()), "") << path;
    }
}

TEST_F(ProgramCacheFileTest, AFileThatCannotBeWrittenCostsOneLineAndNothingElse) {
    // A regular file where its folder should be.
    std::ofstream(folder / "taken") << "not a folder";
    const std::string path = (folder / "taken" / "programs.bin").string();
    ::testing::internal::CaptureStderr();
    WriteProgramCacheFile(path, "bytes");
    EXPECT_EQ(::testing::internal::GetCapturedStderr(),
              "snipwire: cannot keep the compiled shaders in " + path + "\n");
    EXPECT_EQ(ReadProgramCacheFile(path), "");
}

}  // namespace
}  // namespace sw
