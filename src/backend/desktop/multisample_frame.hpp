#pragma once

#include <GLES3/gl3.h>
#include <glm/vec2.hpp>

namespace sw {

// Where a window's frame is drawn with four samples a pixel, which smooth the edges of the
// gates, the track and the runner, and then resolved into the window. Under Mesa's software
// renderer a window with a multisampled framebuffer of its own takes some 130 ms longer to
// open than a plain one, more than this frame and its first resolve cost.
class MultisampleFrame {
public:
    static constexpr int kSamples = 4;

    MultisampleFrame() = default;
    MultisampleFrame(const MultisampleFrame&) = delete;
    MultisampleFrame& operator=(const MultisampleFrame&) = delete;
    ~MultisampleFrame();

    // Binds the frame to draw into, made again when the window's size has changed. Where the
    // driver cannot make it, the window's own framebuffer is drawn into, unsmoothed.
    void Begin(glm::ivec2 size);
    // Copies the frame into the window's framebuffer, which is left bound for reading (a
    // screenshot) and drawing.
    void Resolve();

private:
    void Make(glm::ivec2 size);
    void Release();

    GLuint framebuffer = 0;
    GLuint color = 0;
    GLuint depth = 0;
    glm::ivec2 madeSize{0};
    bool usable = false;
};

}  // namespace sw
