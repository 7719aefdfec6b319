#pragma once

#include <string>
#include <string_view>

namespace sw {

// Where the compiled shader programs are kept between runs: $XDG_CACHE_HOME/snipwire/
// programs.bin, else $HOME/.cache/snipwire/programs.bin; empty where there is no such place.
std::string ProgramCachePath();

// The bytes kept at path; empty when there are none to use (a cold cache is normal, so
// nothing is said), including for a file that is not a regular one or is too large.
std::string ReadProgramCacheFile(const std::string& path);

// Replaces the file at path by one rename, making its folders first. Not synced: a file torn
// by a crash fails its checksums and is rebuilt. A failure costs one line on stderr.
void WriteProgramCacheFile(const std::string& path, std::string_view bytes);

}  // namespace sw
