// The least a windowed start can cost on this machine: the game's window and context settings
// (GLFW, an OpenGL ES 3 context through EGL, the game's default size, vsync), one clear, one
// triangle, one swap, then exit. With --samples 4 the triangle is drawn into a multisampled
// frame and resolved into the window by a program, as the game does; with --samples 0 straight
// into the window. Timed from outside by scripts/first-picture, it is the floor under the
// game's own start.
//
// With --steps each step's end is printed to stderr, in milliseconds since the launch where
// scripts/first-picture gives it (FIRST_PICTURE_T0, its launch time on the monotonic clock in
// nanoseconds), else since main; the triangle is then also waited for before the swap, to part
// the drawing from the swap.
#define GLFW_INCLUDE_NONE
#include <GLES3/gl31.h>
#include <GLFW/glfw3.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <utility>

namespace {

long long launchNs = -1;

long long NowNs() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return now.tv_sec * 1000000000LL + now.tv_nsec;
}

void Mark(const char* step) {
    if (launchNs >= 0) {
        std::fprintf(stderr, "%7.1f ms  %s\n", (NowNs() - launchNs) / 1e6, step);
    }
}

constexpr const char* kTriangleVertex = R"(#version 300 es
void main() {
    vec2 corner[3] = vec2[3](vec2(-0.8, -0.8), vec2(0.8, -0.8), vec2(0.0, 0.8));
    gl_Position = vec4(corner[gl_VertexID], 0.0, 1.0);
}
)";
constexpr const char* kTriangleFragment = R"(#version 300 es
precision mediump float;
out vec4 outColor;
void main() { outColor = vec4(0.95, 0.55, 0.15, 1.0); }
)";
// The game's resolve: the four samples of a pixel averaged, over one triangle that covers the
// window.
constexpr const char* kResolveVertex = R"(#version 310 es
void main() {
    vec2 corner = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
    gl_Position = vec4(corner * 2.0 - 1.0, 0.0, 1.0);
}
)";
constexpr const char* kResolveFragment = R"(#version 310 es
precision highp float;
uniform highp sampler2DMS uFrame;
out vec4 outColor;
void main() {
    ivec2 at = ivec2(gl_FragCoord.xy);
    outColor = 0.25 * (texelFetch(uFrame, at, 0) + texelFetch(uFrame, at, 1) +
                       texelFetch(uFrame, at, 2) + texelFetch(uFrame, at, 3));
}
)";

GLuint Program(const char* vertexSource, const char* fragmentSource) {
    const GLuint program = glCreateProgram();
    for (const auto& [type, source] : {std::pair{GL_VERTEX_SHADER, vertexSource},
                                       std::pair{GL_FRAGMENT_SHADER, fragmentSource}}) {
        const GLuint shader = glCreateShader(type);
        glShaderSource(shader, 1, &source, nullptr);
        glCompileShader(shader);
        glAttachShader(program, shader);
        glDeleteShader(shader);
    }
    glLinkProgram(program);
    GLint ok = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    return ok == GL_TRUE ? program : 0;
}

struct Frame {
    GLuint framebuffer = 0;
    GLuint color = 0;
    GLuint depth = 0;
};

// The game's multisampled frame: a colour texture the resolve program reads, and depth.
Frame MakeMultisampled(int samples, int width, int height) {
    Frame frame;
    glGenFramebuffers(1, &frame.framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, frame.framebuffer);
    glGenTextures(1, &frame.color);
    glBindTexture(GL_TEXTURE_2D_MULTISAMPLE, frame.color);
    glTexStorage2DMultisample(GL_TEXTURE_2D_MULTISAMPLE, samples, GL_RGBA8, width, height, GL_TRUE);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D_MULTISAMPLE,
                           frame.color, 0);
    glGenRenderbuffers(1, &frame.depth);
    glBindRenderbuffer(GL_RENDERBUFFER, frame.depth);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_DEPTH_COMPONENT24, width, height);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, frame.depth);
    return frame;
}

int Fail(const char* what) {
    std::fprintf(stderr, "window_floor: %s\n", what);
    return 1;
}

}  // namespace

int main(int argc, char** argv) {
    int samples = 4;
    bool steps = false;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--samples") == 0 && i + 1 < argc) {
            samples = std::atoi(argv[++i]);
        } else if (std::strcmp(argv[i], "--steps") == 0) {
            steps = true;
        } else {
            std::fputs("usage: window_floor [--samples 0|4] [--steps]\n", stderr);
            return 2;
        }
    }
    if (steps) {
        const char* t0 = std::getenv("FIRST_PICTURE_T0");
        launchNs = t0 != nullptr ? std::atoll(t0) : NowNs();
    }
    Mark("main");
    if (glfwInit() != GLFW_TRUE) {
        return Fail("no display");
    }
    Mark("glfwInit");
    glfwWindowHint(GLFW_CLIENT_API, GLFW_OPENGL_ES_API);
    glfwWindowHint(GLFW_CONTEXT_CREATION_API, GLFW_EGL_CONTEXT_API);
    glfwWindowHint(GLFW_CONTEXT_VERSION_MAJOR, 3);
    glfwWindowHint(GLFW_CONTEXT_VERSION_MINOR, 0);
    glfwWindowHint(GLFW_RESIZABLE, GLFW_TRUE);
    glfwWindowHint(GLFW_DEPTH_BITS, 0);
    glfwWindowHint(GLFW_STENCIL_BITS, 0);
    glfwWindowHint(GLFW_SAMPLES, 0);
    GLFWwindow* window = glfwCreateWindow(540, 960, "window floor", nullptr, nullptr);
    if (window == nullptr) {
        return Fail("no window");
    }
    Mark("glfwCreateWindow");
    glfwMakeContextCurrent(window);
    glfwSwapInterval(1);
    Mark("context current");
    int width = 0;
    int height = 0;
    glfwGetFramebufferSize(window, &width, &height);

    const GLuint triangle = Program(kTriangleVertex, kTriangleFragment);
    const GLuint resolve = samples > 0 ? Program(kResolveVertex, kResolveFragment) : 0;
    if (triangle == 0 || (samples > 0 && resolve == 0)) {
        return Fail("a program did not link");
    }
    Mark("programs");
    Frame frame;
    if (samples > 0) {
        frame = MakeMultisampled(samples, width, height);
        if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
            return Fail("no multisampled frame");
        }
        Mark("multisampled frame made");
    }
    GLuint vertexArray = 0;
    glGenVertexArrays(1, &vertexArray);
    glBindVertexArray(vertexArray);
    glViewport(0, 0, width, height);
    glClearColor(0.1f, 0.2f, 0.3f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glUseProgram(triangle);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    if (samples > 0) {
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glUseProgram(resolve);
        glBindTexture(GL_TEXTURE_2D_MULTISAMPLE, frame.color);
        glDrawArrays(GL_TRIANGLES, 0, 3);
    }
    Mark("draw submitted");
    if (steps) {
        glFinish();
        Mark("drawn (glFinish)");
    }
    glfwSwapBuffers(window);
    Mark("swapped");
    // The picture stays up a moment, so that a watcher polling the screen on a busy machine
    // sees it before the window goes.
    const timespec linger{0, 200'000'000};
    nanosleep(&linger, nullptr);
    glfwDestroyWindow(window);
    glfwTerminate();
    Mark("exit");
    return 0;
}
