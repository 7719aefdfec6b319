#pragma once

#include <functional>

#include <GLES3/gl3.h>
#include <glm/vec2.hpp>

namespace sw {

class ProgramCache;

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

    // Makes the storage of the frame's samples for this size, most of the frame's making: on
    // the drawing context, or on another of its share group (SharedGlContext) meanwhile, which
    // must be done with it before the drawing context prepares the frame. Where the driver
    // resolves by blitting, the storage is left to Prepare.
    void MakeStorage(glm::ivec2 size);
    // Makes the frame for this size, if it is not made for it already.
    void Prepare(glm::ivec2 size);
    // Binds the frame to draw into, made again when the window's size has changed. Where the
    // driver cannot make it, the window's own framebuffer is drawn into, unsmoothed.
    void Begin(glm::ivec2 size);
    // Averages the frame's samples into the window's framebuffer, which is left bound for
    // reading (a screenshot) and drawing.
    void Resolve();

    // Resolves a frame of this kind one pixel in size, and draws a frame into it with `draw`.
    // A driver that generates its code for each state at the state's first draw (Mesa's
    // software renderer: some 25 ms of a first frame) then has that code when the window's first
    // frame is drawn, and this needs neither the window nor the full-size storage, which may
    // still be in the making on another context meanwhile. The resolve program, made once, is
    // made here where it was not yet, from `programs` where that holds it.
    void Rehearse(const std::function<void()>& draw, ProgramCache* programs);

private:
    void Make(glm::ivec2 size);
    void MakeStorage(glm::ivec2 size, bool textures);
    void Release();
    void ReleaseStorage();
    bool MakeResolveProgram(ProgramCache* programs);
    void ResolveInto(GLuint target, GLuint samples, GLuint samplesColor, glm::ivec2 size) const;

    GLuint framebuffer = 0;
    GLuint color = 0;
    GLuint depth = 0;
    // Multisampled textures where the resolve program reads the colour, else renderbuffers to
    // blit.
    bool asTextures = false;
    glm::ivec2 storageSize{0};
    // Mesa's software renderer compiles the shader of a blit resolve afresh in every run
    // (some 45 ms at the first frame), where a program of the game's own comes from its shader
    // cache: the program needs OpenGL ES 3.1, and without it the frame is blitted.
    GLuint resolveProgram = 0;
    GLuint emptyVertexArray = 0;
    bool triedProgram = false;
    glm::ivec2 madeSize{0};
    bool usable = false;
};

}  // namespace sw
