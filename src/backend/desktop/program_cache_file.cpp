/*
 * Finds, loads and replaces the one file that keeps compiled shader programs between runs. An
 * empty string stands for both "no place to keep it" and "nothing to use", so the path can be
 * handed straight to the reader or the writer, which then do nothing. Writing goes through a
 * temporary file beside the target.
 */
#include "backend/desktop/program_cache_file.hpp"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <system_error>

#include "backend/gl/program_cache.hpp"

namespace sw {

std::string ProgramCachePath() {
    const char* cache = std::getenv("XDG_CACHE_HOME");
    // A relative value is ignored, as the XDG base directory rules ask.
    if (cache != nullptr && cache[0] == '/') {
        return std::string(cache) + "/snipwire/programs.bin";
    }
    const char* home = std::getenv("HOME");
    if (home != nullptr && home[0] != '\0') {
        return std::string(home) + "/.cache/snipwire/programs.bin";
    }
    return "";
}

std::string ReadProgramCacheFile(const std::string& path) {
    std::error_code error;
    // Checked before opening, so that a named pipe at the path cannot hold the start up.
    if (path.empty() || !std::filesystem::is_regular_file(path, error) ||
        std::filesystem::file_size(path, error) > ProgramCache::kMaxBytes || error) {
        return "";
    }
    std::ifstream file(path, std::ios::binary);
    std::string bytes;
    char buffer[1 << 16];
    // The last block is usually short: read() then fails but gcount() is above zero, so its bytes
    // still count. A 70000-byte file gives 65536, then 4464, then 0, which ends the loop.
    while (file.read(buffer, sizeof buffer) || file.gcount() > 0) {
        bytes.append(buffer, static_cast<size_t>(file.gcount()));
        // Checked again while reading, as the file may have grown since its size was taken.
        if (bytes.size() > ProgramCache::kMaxBytes) {
            return "";
        }
    }
    return file.bad() ? "" : bytes;
}

void WriteProgramCacheFile(const std::string& path, std::string_view bytes) {
    if (path.empty()) {
        return;
    }
    const std::filesystem::path target(path);
    const std::string temp = path + ".tmp";
    std::error_code error;
    std::filesystem::create_directories(target.parent_path(), error);
    bool ok = !error;
    if (ok) {
        std::ofstream file(temp, std::ios::binary | std::ios::trunc);
        // Flushed here so that a full disk shows before the rename replaces the old file.
        ok = file.write(bytes.data(), static_cast<std::streamsize>(bytes.size())).flush().good();
    }
    if (ok) {
        std::filesystem::rename(temp, target, error);
        ok = !error;
    }
    if (!ok) {
        std::filesystem::remove(temp, error);
        std::fprintf(stderr, "snipwire: cannot keep the compiled shaders in %s\n", path.c_str());
    }
}

}  // namespace sw
