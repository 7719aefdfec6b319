// The least a windowed start can cost on this machine: the game's own window and frame
// (GLFW, an OpenGL ES 3 context through EGL made on another thread while the window opens, the
// frame's storage made on a second context meanwhile, the game's default size, vsync), one
// clear, one triangle, one swap, then exit. With --samples 4 the triangle is drawn into a
// multisampled frame and resolved into the window by a program, as the game does; with --samples 0
// straight into the window. Timed from outside by scripts/first-picture, it is the floor under the
// game's own start.
//
// With --steps each step's end is printed to stderr, in milliseconds since the launch where
// scripts/first-picture gives it (FIRST_PICTURE_T0, its launch time on the monotonic clock in
// nanoseconds), else since main; the triangle is then also waited for before the swap, to part
// the drawing from the swap.
#include <GLES3/gl3.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <thread>

#include "backend/desktop/gl_context.hpp"
#include "backend/desktop/multisample_frame.hpp"
#include "backend/desktop/window.hpp"
#include "backend/gl/gl_program.hpp"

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
GLuint Program(const char* vertexSource, const char* fragmentSource) {
    std::string error;
    return sw::BuildProgram(vertexSource, fragmentSource, error);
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
    // The game's own window, context and multisampled frame, made as the game makes them, so
    // that the floor moves with them.
    sw::GlContext::AllowThreads();
    sw::Window window;
    sw::GlContext context;
    sw::MultisampleFrame frame;
    const glm::ivec2 size{sw::Window::kDefaultWidth, sw::Window::kDefaultHeight};
    std::string contextError;
    GLuint triangle = 0;
    std::thread gl([&] {
        if (!context.Create(contextError)) {
            return;
        }
        Mark("context");
        std::thread storage;
        if (samples > 0) {
            storage = std::thread([&] {
                if (const sw::SharedGlContext shared(context); shared.ok()) {
                    frame.MakeStorage(size);
                }
                Mark("multisampled storage made");
            });
        }
        triangle = Program(kTriangleVertex, kTriangleFragment);
        Mark("program");
        if (samples > 0) {
            storage.join();
            frame.Prepare(size);
            Mark("multisampled frame made");
        }
        context.Release();
    });
    std::string error;
    const bool opened = window.Open(size.x, size.y, error);
    Mark("window");
    gl.join();
    if (!opened) {
        return Fail(error.c_str());
    }
    if (!context.made()) {
        return Fail(contextError.c_str());
    }
    if (triangle == 0) {
        return Fail("the triangle's program did not link");
    }
    if (!context.AttachWindow(window.nativeHandle(), error)) {
        return Fail(error.c_str());
    }
    Mark("drawing to the window");
    if (samples > 0) {
        frame.Begin(size);
    }
    GLuint vertexArray = 0;
    glGenVertexArrays(1, &vertexArray);
    glBindVertexArray(vertexArray);
    glViewport(0, 0, size.x, size.y);
    glClearColor(0.1f, 0.2f, 0.3f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glUseProgram(triangle);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    if (samples > 0) {
        frame.Resolve();
    }
    Mark("draw submitted");
    if (steps) {
        glFinish();
        Mark("drawn (glFinish)");
    }
    context.SwapBuffers();
    Mark("swapped");
    // The picture stays up a moment, so that a watcher polling the screen on a busy machine
    // sees it before the window goes.
    const timespec linger{0, 200'000'000};
    nanosleep(&linger, nullptr);
    Mark("exit");
    return 0;
}
