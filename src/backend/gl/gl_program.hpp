#pragma once

#include <string>

#include <GLES3/gl3.h>

namespace sw {

class ProgramCache;

// Compiles and links a GLSL ES 3.00 program; 0 with the compiler's first complaint on failure.
// With a cache, a program it holds is loaded instead, and one compiled is kept in it.
GLuint BuildProgram(const char* vertexSource, const char* fragmentSource, std::string& error,
                    ProgramCache* cache = nullptr);

}  // namespace sw
