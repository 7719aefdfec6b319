#pragma once

#include <string>

namespace sw {

// The window's OpenGL ES 3.0 context, made through EGL on a connection to the X display of its
// own. Loading the GL driver is most of a windowed start and needs no window, so the context
// can be made, and drawn with off screen, on another thread while the window opens; it draws
// to the window once it is given one. Destroyed before the window it draws to.
class GlContext {
public:
    GlContext() = default;
    GlContext(const GlContext&) = delete;
    GlContext& operator=(const GlContext&) = delete;
    ~GlContext();

    // Lets threads talk to the X display at once: called before any other X call, and before
    // a context is made on one thread while the window opens on another.
    static void AllowThreads();

    // Makes the context and leaves it current on this thread with no window to draw to; false
    // with a one-line reason when there is no display or it cannot give GLES 3.
    bool Create(std::string& error);
    bool made() const { return context != nullptr; }
    // Makes the surface that draws to the X window `nativeWindow`, from any thread, before
    // AttachWindow; false with a one-line reason.
    bool MakeWindowSurface(unsigned long nativeWindow, std::string& error);
    // Draws to the X window `nativeWindow` from now on (to the surface made for it, if it was),
    // with vsync, and makes the context current on this thread.
    bool AttachWindow(unsigned long nativeWindow, std::string& error);

    // Current on one thread at a time: released on one before it is made current on another.
    void MakeCurrent();
    void Release();
    void SwapBuffers();

private:
    friend class SharedGlContext;

    // EGL's and Xlib's handles, opaque here so that the X headers' macros stay out of the
    // files that include this one.
    void* xDisplay = nullptr;
    void* display = nullptr;
    void* config = nullptr;
    void* context = nullptr;
    void* surface = nullptr;
};

// A second context of a GlContext's share group, current on the thread that makes it, without
// a window: what it makes there (textures, renderbuffers, buffers, programs) the GlContext
// uses once this is gone. It lets one thread make part of what the first frame needs while
// the GlContext's own thread makes the rest.
class SharedGlContext {
public:
    // Made and current on this thread; ok() is false where the driver gave none.
    explicit SharedGlContext(const GlContext& with);
    SharedGlContext(const SharedGlContext&) = delete;
    SharedGlContext& operator=(const SharedGlContext&) = delete;
    // Waits for the work given to it to be done, then releases and destroys it.
    ~SharedGlContext();

    bool ok() const { return context != nullptr; }

    // Clears the window surface `with` has made (MakeWindowSurface) once, and lets go of it.
    // The driver lays out the window's buffer at its first draw there, in page faults its
    // drawing threads queue up for (some 7 ms of the first frame under Mesa's software
    // renderer); here that happens while the GlContext's own thread does other work.
    void ClearWindow(const GlContext& with) const;

private:
    void* display = nullptr;
    void* context = nullptr;
};

}  // namespace sw
