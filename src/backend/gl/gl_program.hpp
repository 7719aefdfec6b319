#pragma once

#include <string>

#include <GLES3/gl3.h>

namespace sw {

// Compiles and links a GLSL ES 3.00 program; 0 with the compiler's first complaint on failure.
GLuint BuildProgram(const char* vertexSource, const char* fragmentSource, std::string& error);

}  // namespace sw
