#include "backend/desktop/multisample_frame.hpp"

#include <algorithm>
#include <cstdio>

#include <glm/common.hpp>

namespace sw {

MultisampleFrame::~MultisampleFrame() {
    Release();
}

void MultisampleFrame::Release() {
    if (framebuffer != 0) {
        glDeleteFramebuffers(1, &framebuffer);
        glDeleteRenderbuffers(1, &color);
        glDeleteRenderbuffers(1, &depth);
    }
    framebuffer = color = depth = 0;
    usable = false;
}

void MultisampleFrame::Make(glm::ivec2 size) {
    Release();
    madeSize = size;
    GLint maxSamples = 0;
    glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
    const GLsizei samples = std::min(kSamples, static_cast<int>(maxSamples));
    glGenFramebuffers(1, &framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glGenRenderbuffers(1, &color);
    glBindRenderbuffer(GL_RENDERBUFFER, color);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_RGBA8, size.x, size.y);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color);
    glGenRenderbuffers(1, &depth);
    glBindRenderbuffer(GL_RENDERBUFFER, depth);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_DEPTH_COMPONENT24, size.x,
                                     size.y);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth);
    usable = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    if (!usable) {
        std::fprintf(stderr, "snipwire: no multisampled frame; edges are drawn unsmoothed\n");
        Release();
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
    }
}

void MultisampleFrame::Begin(glm::ivec2 size) {
    size = glm::max(size, glm::ivec2(1));
    if (size != madeSize) {
        Make(size);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, usable ? framebuffer : 0);
}

void MultisampleFrame::Resolve() {
    if (!usable) {
        return;
    }
    glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    glBlitFramebuffer(0, 0, madeSize.x, madeSize.y, 0, 0, madeSize.x, madeSize.y,
                      GL_COLOR_BUFFER_BIT, GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

}  // namespace sw
