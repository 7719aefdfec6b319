/*
 * Draws a frame into a four-sample framebuffer and averages it into the window's own. Begin goes
 * through Prepare, which calls Make only when the size changes, and Resolve ends the frame.
 * Whether resolveProgram exists picks one of two ways throughout: textures read by a shader, or
 * renderbuffers that are blitted. Textures may be made early on a sharing context, but
 * framebuffers and vertex arrays are not shared between contexts, so those are made on the drawing
 * one.
 */
#include "backend/desktop/multisample_frame.hpp"

#include <GLES3/gl31.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <string>

#include <glm/common.hpp>

#include "backend/gl/gl_program.hpp"

namespace sw {
namespace {

// One triangle over the whole window, made from the vertex index alone.
constexpr const char* kResolveVertexShader = R"(#version 310 es
void main() {
    vec2 corner = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
    gl_Position = vec4(corner * 2.0 - 1.0, 0.0, 1.0);
}
)";

// The four fetches and the 0.25 are tied to kSamples being 4. gl_FragCoord lies at pixel centres,
// so 7.5 truncates to texel 7. A pixel with two samples white and two black comes out at 0.5.
constexpr const char* kResolveFragmentShader = R"(#version 310 es
precision highp float;
uniform highp sampler2DMS uFrame;
out vec4 outColor;
void main() {
    ivec2 at = ivec2(gl_FragCoord.xy);
    outColor = 0.25 * (texelFetch(uFrame, at, 0) + texelFetch(uFrame, at, 1) +
                       texelFetch(uFrame, at, 2) + texelFetch(uFrame, at, 3));
}
)";

// Whether this driver can resolve with the game's program: it reads a multisampled texture,
// which needs OpenGL ES 3.1 and four samples.
bool CanResolveByProgram() {
    GLint major = 0;
    GLint minor = 0;
    glGetIntegerv(GL_MAJOR_VERSION, &major);
    glGetIntegerv(GL_MINOR_VERSION, &minor);
    // An OpenGL ES 3.0 context does not know this query and leaves the 0 in place. Version 3.1
    // gives 3 * 10 + 1 = 31 and passes; 3.0 gives 30 and does not.
    GLint maxSamples = 0;
    glGetIntegerv(GL_MAX_COLOR_TEXTURE_SAMPLES, &maxSamples);
    return major * 10 + minor >= 31 && maxSamples >= MultisampleFrame::kSamples;
}

// The storage of `size` pixels of four samples each: multisampled textures where the
// resolve program reads the colour, else renderbuffers to blit.
void MakeSamples(glm::ivec2 size, bool textures, GLuint& color, GLuint& depth) {
    if (textures) {
        // A texture for the depth too, so that a shared context may make it (see MakeStorage).
        glGenTextures(1, &color);
        glBindTexture(GL_TEXTURE_2D_MULTISAMPLE, color);
        // This storage is immutable, so another size takes new textures. Colour and depth must
        // agree in sample count and in fixed sample locations (GL_TRUE), or the framebuffer is
        // incomplete.
        glTexStorage2DMultisample(GL_TEXTURE_2D_MULTISAMPLE, MultisampleFrame::kSamples, GL_RGBA8,
                                  size.x, size.y, GL_TRUE);
        glGenTextures(1, &depth);
        glBindTexture(GL_TEXTURE_2D_MULTISAMPLE, depth);
        glTexStorage2DMultisample(GL_TEXTURE_2D_MULTISAMPLE, MultisampleFrame::kSamples,
                                  GL_DEPTH_COMPONENT24, size.x, size.y, GL_TRUE);
        glBindTexture(GL_TEXTURE_2D_MULTISAMPLE, 0);
        return;
    }
    GLint maxSamples = 0;
    glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
    const GLsizei samples = std::min(static_cast<GLsizei>(MultisampleFrame::kSamples), maxSamples);
    glGenRenderbuffers(1, &color);
    glBindRenderbuffer(GL_RENDERBUFFER, color);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_RGBA8, size.x, size.y);
    glGenRenderbuffers(1, &depth);
    glBindRenderbuffer(GL_RENDERBUFFER, depth);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_DEPTH_COMPONENT24, size.x,
                                     size.y);
}

// `textures` must be the kind the names were made as, since textures and renderbuffers are
// numbered separately. Colour and depth are made together, so a colour of 0 means there is
// neither.
void DeleteSamples(bool textures, GLuint& color, GLuint& depth) {
    if (color != 0) {
        if (textures) {
            glDeleteTextures(1, &color);
            glDeleteTextures(1, &depth);
        } else {
            glDeleteRenderbuffers(1, &color);
            glDeleteRenderbuffers(1, &depth);
        }
    }
    color = depth = 0;
}

// A framebuffer drawing into the storage, left bound; 0 where the driver cannot draw into it.
GLuint MakeSampleFramebuffer(bool textures, GLuint color, GLuint depth) {
    GLuint framebuffer = 0;
    glGenFramebuffers(1, &framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    if (textures) {
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D_MULTISAMPLE,
                               color, 0);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D_MULTISAMPLE,
                               depth, 0);
    } else {
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth);
    }
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glDeleteFramebuffers(1, &framebuffer);
        return 0;
    }
    return framebuffer;
}

}  // namespace

MultisampleFrame::~MultisampleFrame() {
    Release();
    if (resolveProgram != 0) {
        glDeleteProgram(resolveProgram);
        glDeleteVertexArrays(1, &emptyVertexArray);
    }
}

// madeSize is kept, so after a failed Make the same size is not tried again every frame.
void MultisampleFrame::Release() {
    if (framebuffer != 0) {
        glDeleteFramebuffers(1, &framebuffer);
    }
    framebuffer = 0;
    usable = false;
    ReleaseStorage();
}

// Reads asTextures as it was when the storage was made, so it has to run before that field
// changes. A storageSize of 0 matches no prepared size, as those are at least 1 by 1.
void MultisampleFrame::ReleaseStorage() {
    DeleteSamples(asTextures, color, depth);
    storageSize = glm::ivec2(0);
}

bool MultisampleFrame::MakeResolveProgram(ProgramCache* programs) {
    // Set before anything can fail: one failure settles on blitting for the life of this object.
    triedProgram = true;
    if (!CanResolveByProgram()) {
        return false;
    }
    std::string error;
    resolveProgram = BuildProgram(kResolveVertexShader, kResolveFragmentShader, error, programs);
    if (resolveProgram == 0) {
        return false;
    }
    glGenVertexArrays(1, &emptyVertexArray);
    return true;
}

void MultisampleFrame::MakeStorage(glm::ivec2 size) {
    // Renderbuffers are left to the drawing context: Mesa leaks their storage when the shared
    // context that made them has gone.
    if (CanResolveByProgram()) {
        // Clamped as in Prepare, so that Make finds the sizes equal and keeps this storage. The
        // program's fields are not touched here, as Rehearse may be setting them on the drawing
        // context meanwhile.
        MakeStorage(glm::max(size, glm::ivec2(1)), true);
    }
}

void MultisampleFrame::MakeStorage(glm::ivec2 size, bool textures) {
    ReleaseStorage();
    storageSize = size;
    asTextures = textures;
    MakeSamples(size, textures, color, depth);
}

void MultisampleFrame::Make(glm::ivec2 size) {
    if (framebuffer != 0) {
        glDeleteFramebuffers(1, &framebuffer);
        framebuffer = 0;
    }
    madeSize = size;
    if (!triedProgram) {
        MakeResolveProgram(nullptr);
    }
    const bool textures = resolveProgram != 0;
    // Storage made ahead is kept if it fits. It is replaced when the window has changed size
    // since, or when it is textures and the resolve program then failed to build.
    if (storageSize != size || asTextures != textures) {
        MakeStorage(size, textures);
    }
    framebuffer = MakeSampleFramebuffer(asTextures, color, depth);
    usable = framebuffer != 0;
    if (!usable) {
        std::fprintf(stderr, "snipwire: no multisampled frame; edges are drawn unsmoothed\n");
        Release();
    }
}

void MultisampleFrame::Prepare(glm::ivec2 size) {
    size = glm::max(size, glm::ivec2(1));
    // madeSize starts at 0 by 0, so the first call always makes the frame. A window of no size
    // gets a frame of 1 by 1.
    if (size != madeSize) {
        Make(size);
    }
}

void MultisampleFrame::Begin(glm::ivec2 size) {
    Prepare(size);
    glBindFramebuffer(GL_FRAMEBUFFER, usable ? framebuffer : 0);
}

void MultisampleFrame::Resolve() {
    // An unusable frame was drawn straight into the window, which leaves nothing to resolve.
    if (usable) {
        ResolveInto(0, framebuffer, color, madeSize);
    }
}

void MultisampleFrame::ResolveInto(GLuint target, GLuint samples, GLuint samplesColor,
                                   glm::ivec2 size) const {
    if (resolveProgram == 0) {
        glBindFramebuffer(GL_READ_FRAMEBUFFER, samples);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, target);
        // A multisampled blit cannot scale or shift, so both rectangles are the same.
        glBlitFramebuffer(0, 0, size.x, size.y, 0, 0, size.x, size.y, GL_COLOR_BUFFER_BIT,
                          GL_NEAREST);
        glBindFramebuffer(GL_FRAMEBUFFER, target);
        return;
    }
    glBindFramebuffer(GL_FRAMEBUFFER, target);
    glViewport(0, 0, size.x, size.y);
    // Blending would mix in the target's old picture, and culling could drop the triangle. These
    // states stay off and the program stays in use, so later drawing has to set its own.
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    glUseProgram(resolveProgram);
    // uFrame is never assigned and so keeps its initial value, unit 0.
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D_MULTISAMPLE, samplesColor);
    glBindVertexArray(emptyVertexArray);
    // Vertices 0, 1 and 2 land at (-1,-1), (3,-1) and (-1,3), a triangle that covers the whole
    // viewport.
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glBindVertexArray(0);
}

void MultisampleFrame::Rehearse(const std::function<void()>& draw, ProgramCache* programs) {
    if (!triedProgram) {
        MakeResolveProgram(programs);
    }
    const bool textures = resolveProgram != 0;
    const glm::ivec2 pixel(1);
    // Locals stand in for color, depth and asTextures, which MakeStorage may be writing on another
    // thread.
    GLuint samplesColor = 0;
    GLuint samplesDepth = 0;
    MakeSamples(pixel, textures, samplesColor, samplesDepth);
    GLuint targetColor = 0;
    glGenRenderbuffers(1, &targetColor);
    glBindRenderbuffer(GL_RENDERBUFFER, targetColor);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, pixel.x, pixel.y);
    GLuint target = 0;
    glGenFramebuffers(1, &target);
    glBindFramebuffer(GL_FRAMEBUFFER, target);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, targetColor);
    if (const GLuint samples = MakeSampleFramebuffer(textures, samplesColor, samplesDepth);
        samples != 0) {
        // The resolve goes first: it needs nothing drawn, and `draw` may wait for its scene.
        ResolveInto(target, samples, samplesColor, pixel);
        // ResolveInto left the target bound, so the samples are bound again for `draw`.
        glBindFramebuffer(GL_FRAMEBUFFER, samples);
        draw();
        glDeleteFramebuffers(1, &samples);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glDeleteFramebuffers(1, &target);
    glDeleteRenderbuffers(1, &targetColor);
    DeleteSamples(textures, samplesColor, samplesDepth);
}

}  // namespace sw
