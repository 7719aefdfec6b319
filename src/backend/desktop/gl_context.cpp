#include "backend/desktop/gl_context.hpp"

#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <GLES3/gl3.h>
#include <X11/Xlib.h>

#include <cstring>
#include <string>

#if defined(__SANITIZE_ADDRESS__)
#define SW_LEAK_CHECKED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define SW_LEAK_CHECKED 1
#endif
#endif

#if SW_LEAK_CHECKED
#include <dlfcn.h>
#include <link.h>

#include <vector>
#endif

namespace sw {
namespace {

constexpr EGLint kVersion[] = {EGL_CONTEXT_MAJOR_VERSION, 3, EGL_CONTEXT_MINOR_VERSION, 0,
                               EGL_NONE};

// Mesa's driver keeps a few allocations for the life of the process, reachable only from its
// own globals, and unloads itself at exit before the leak checker of a sanitized build looks:
// the checker would then report leaks with no name to suppress them by. Pinning the loaded
// drivers keeps those globals in view.
void KeepGlDriversLoaded() {
#if SW_LEAK_CHECKED
    // Named while walking the loaded objects and opened after: opening one inside the walk
    // would take the loader's locks in the other order than a dlopen on another thread (GLFW's,
    // while the window opens) takes them, and the two would wait on each other for ever.
    std::vector<std::string> drivers;
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void* found) {
            if (std::strstr(info->dlpi_name, "_dri.so") != nullptr) {
                static_cast<std::vector<std::string>*>(found)->emplace_back(info->dlpi_name);
            }
            return 0;
        },
        &drivers);
    for (const std::string& driver : drivers) {
        dlopen(driver.c_str(), RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
    }
#endif
}

bool HasExtension(EGLDisplay display, const char* name) {
    const char* extensions = eglQueryString(display, EGL_EXTENSIONS);
    if (extensions == nullptr) {
        return false;
    }
    const size_t length = std::strlen(name);
    for (const char* at = std::strstr(extensions, name); at != nullptr;
         at = std::strstr(at + length, name)) {
        const bool starts = at == extensions || at[-1] == ' ';
        const bool ends = at[length] == ' ' || at[length] == '\0';
        if (starts && ends) {
            return true;
        }
    }
    return false;
}

// An 8-bit RGB config for GLES 3 windows, the one of the screen's default visual where there
// is one: the window is made with that visual, and a surface needs a config that matches it.
// Frames are drawn, multisampled and with their depth, elsewhere (MultisampleFrame) and only
// copied in, so the window's own framebuffer needs neither.
EGLConfig ChooseConfig(EGLDisplay display, Display* x) {
    const EGLint attributes[] = {EGL_SURFACE_TYPE,
                                 EGL_WINDOW_BIT,
                                 EGL_RENDERABLE_TYPE,
                                 EGL_OPENGL_ES3_BIT,
                                 EGL_RED_SIZE,
                                 8,
                                 EGL_GREEN_SIZE,
                                 8,
                                 EGL_BLUE_SIZE,
                                 8,
                                 EGL_NONE};
    constexpr EGLint kMost = 64;
    EGLConfig configs[kMost];
    EGLint count = 0;
    if (eglChooseConfig(display, attributes, configs, kMost, &count) != EGL_TRUE || count == 0) {
        return nullptr;
    }
    const auto defaultVisual =
        static_cast<EGLint>(XVisualIDFromVisual(DefaultVisual(x, DefaultScreen(x))));
    for (EGLint i = 0; i < count; ++i) {
        EGLint visual = 0;
        eglGetConfigAttrib(display, configs[i], EGL_NATIVE_VISUAL_ID, &visual);
        if (visual == defaultVisual) {
            return configs[i];
        }
    }
    return configs[0];
}

}  // namespace

void GlContext::AllowThreads() {
    XInitThreads();
}

GlContext::~GlContext() {
    if (display != nullptr) {
        eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
        if (surface != nullptr) {
            eglDestroySurface(display, surface);
        }
        if (context != nullptr) {
            eglDestroyContext(display, context);
        }
        eglTerminate(display);
        eglReleaseThread();
    }
    if (xDisplay != nullptr) {
        XCloseDisplay(static_cast<Display*>(xDisplay));
    }
}

bool GlContext::Create(std::string& error) {
    auto* x = XOpenDisplay(nullptr);
    if (x == nullptr) {
        error = "cannot open the X display";
        return false;
    }
    xDisplay = x;
    display = eglGetPlatformDisplay(EGL_PLATFORM_X11_KHR, x, nullptr);
    if (display == EGL_NO_DISPLAY || eglInitialize(display, nullptr, nullptr) != EGL_TRUE) {
        display = nullptr;
        error = "no EGL on the display";
        return false;
    }
    KeepGlDriversLoaded();
    // Drawing before there is a window to draw to needs a context current without a surface.
    if (!HasExtension(display, "EGL_KHR_surfaceless_context")) {
        error = "the GL driver cannot draw without a window (no EGL_KHR_surfaceless_context)";
        return false;
    }
    config = ChooseConfig(display, x);
    if (config == nullptr) {
        error = "the display has no 8-bit colour config for OpenGL ES 3";
        return false;
    }
    eglBindAPI(EGL_OPENGL_ES_API);
    context = eglCreateContext(display, config, EGL_NO_CONTEXT, kVersion);
    if (context == EGL_NO_CONTEXT) {
        context = nullptr;
        error = "the GL driver gives no OpenGL ES 3.0 context";
        return false;
    }
    MakeCurrent();
    return true;
}

bool GlContext::MakeWindowSurface(unsigned long nativeWindow, std::string& error) {
    surface = eglCreateWindowSurface(display, config, nativeWindow, nullptr);
    if (surface == EGL_NO_SURFACE) {
        surface = nullptr;
        error = "cannot draw to the window (EGL error " + std::to_string(eglGetError()) + ")";
        return false;
    }
    return true;
}

bool GlContext::AttachWindow(unsigned long nativeWindow, std::string& error) {
    if (surface == nullptr && !MakeWindowSurface(nativeWindow, error)) {
        return false;
    }
    MakeCurrent();
    eglSwapInterval(display, 1);
    return true;
}

void GlContext::MakeCurrent() {
    eglMakeCurrent(display, surface, surface, context);
}

void GlContext::Release() {
    // Also frees what EGL keeps for this thread, which a thread that ends would leak.
    eglReleaseThread();
}

void GlContext::SwapBuffers() {
    eglSwapBuffers(display, surface);
}

SharedGlContext::SharedGlContext(const GlContext& with) : display(with.display) {
    eglBindAPI(EGL_OPENGL_ES_API);
    context = eglCreateContext(display, with.config, with.context, kVersion);
    if (context == EGL_NO_CONTEXT) {
        context = nullptr;
        return;
    }
    eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, context);
}

void SharedGlContext::ClearWindow(const GlContext& with) const {
    if (context == nullptr || with.surface == nullptr) {
        return;
    }
    eglMakeCurrent(display, with.surface, with.surface, context);
    glClear(GL_COLOR_BUFFER_BIT);
    glFinish();
    eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, context);
}

SharedGlContext::~SharedGlContext() {
    if (context != nullptr) {
        // Another context may only use what this one made once it is done.
        glFinish();
        eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
        eglDestroyContext(display, context);
    }
    eglReleaseThread();
}

}  // namespace sw
