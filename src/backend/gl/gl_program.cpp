/*
 * Builds a GL program from two shader sources, taking it from the cache when it is there.
 * Otherwise both stages are compiled and linked, and the result is offered to the cache. Each
 * failure frees the GL objects made so far and returns 0, leaving the first line of the driver's
 * log in error. It needs a current GL context.
 */
#include "backend/gl/gl_program.hpp"

#include <algorithm>
#include <vector>

#include "backend/gl/program_cache.hpp"

namespace sw {
namespace {

std::string FirstLine(std::string text) {
    const size_t end = text.find('\n');
    return end == std::string::npos ? text : text.substr(0, end);
}

GLuint Compile(GLenum stage, const char* source, std::string& error) {
    const GLuint shader = glCreateShader(stage);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok == GL_TRUE) {
        return shader;
    }
    GLint length = 0;
    glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
    // At least one zeroed byte, so an empty log still reads as an ended string.
    std::vector<char> log(static_cast<size_t>(std::max(length, 1)));
    glGetShaderInfoLog(shader, length, nullptr, log.data());
    error = FirstLine(log.data());
    glDeleteShader(shader);
    return 0;
}

}  // namespace

GLuint BuildProgram(const char* vertexSource, const char* fragmentSource, std::string& error,
                    ProgramCache* cache) {
    if (cache != nullptr) {
        // A hit skips compiling and linking and leaves error untouched.
        if (const GLuint found = cache->Find(vertexSource, fragmentSource); found != 0) {
            return found;
        }
    }
    const GLuint vertex = Compile(GL_VERTEX_SHADER, vertexSource, error);
    if (vertex == 0) {
        return 0;
    }
    const GLuint fragment = Compile(GL_FRAGMENT_SHADER, fragmentSource, error);
    if (fragment == 0) {
        glDeleteShader(vertex);
        return 0;
    }
    const GLuint program = glCreateProgram();
    glAttachShader(program, vertex);
    glAttachShader(program, fragment);
    const bool keep = cache != nullptr && cache->keeps();
    if (keep) {
        // Must come before linking, as the hint takes effect at the next link.
        glProgramParameteri(program, GL_PROGRAM_BINARY_RETRIEVABLE_HINT, GL_TRUE);
    }
    glLinkProgram(program);
    // Attached shaders are only marked here; GL frees them once the program is deleted.
    glDeleteShader(vertex);
    glDeleteShader(fragment);
    GLint ok = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (ok == GL_TRUE) {
        if (keep) {
            cache->Keep(program, vertexSource, fragmentSource);
        }
        return program;
    }
    GLint length = 0;
    glGetProgramiv(program, GL_INFO_LOG_LENGTH, &length);
    std::vector<char> log(static_cast<size_t>(std::max(length, 1)));
    glGetProgramInfoLog(program, length, nullptr, log.data());
    error = FirstLine(log.data());
    glDeleteProgram(program);
    return 0;
}

}  // namespace sw
