/*
 * Wraps one GLFW window and its GLES context, and turns GLFW's plain callbacks into calls on the
 * Window object. Connect starts GLFW; Open makes the window and its context, stores the object as
 * the window's user pointer and then registers the callbacks, which find the object again through
 * From. Mouse and keyboard events are passed on while a receiver is set, and focus and minimising
 * are merged into one visibility signal. GLFW reports its errors through a callback too, so the
 * latest text is kept for Connect and Open to return.
 */
#include "backend/desktop/window.hpp"

#define GLFW_INCLUDE_NONE
#include <GLFW/glfw3.h>

#if defined(__SANITIZE_ADDRESS__)
// GCC defines a macro for the address sanitizer, while Clang answers through __has_feature. That
// test is nested, as a preprocessor without __has_feature could not parse it in the same
// condition.
#define SW_LEAK_CHECKED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define SW_LEAK_CHECKED 1
#endif
#endif

#if SW_LEAK_CHECKED
#include <dlfcn.h>
#include <link.h>

#include <cstring>
#endif

namespace sw {
namespace {

// Mesa's driver keeps a few allocations for the life of the process, reachable only from its
// own globals, and unloads itself at exit before the leak checker of a sanitized build looks:
// the checker would then report leaks with no name to suppress them by. Pinning the loaded
// drivers keeps those globals in view.
void KeepGlDriversLoaded() {
#if SW_LEAK_CHECKED
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void*) {
            if (std::strstr(info->dlpi_name, "_dri.so") != nullptr) {
                // NOLOAD only finds a library that is already loaded, and NODELETE marks it to
                // stay for the life of the process. The returned handle is therefore not needed.
                dlopen(info->dlpi_name, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
            }
            // Zero carries on to the next loaded library; any other value would end the walk.
            return 0;
        },
        nullptr);
#endif
}

// Kept outside the class because GLFW's error callback is given no window or user pointer.
std::string lastGlfwError;

void RememberError(int /*code*/, const char* description) {
    lastGlfwError = description != nullptr ? description : "unknown error";
}

}  // namespace

Window::~Window() {
    if (handle != nullptr) {
        // The window goes before GLFW itself is shut down, which is done only if this object's
        // connection still stands.
        glfwDestroyWindow(handle);
    }
    if (connected) {
        glfwTerminate();
    }
}

bool Window::Connect(std::string& error) {
    // GLFW allows this before glfwInit, so a failing start can leave its reason here.
    glfwSetErrorCallback(&RememberError);
    lastGlfwError.clear();
    if (glfwInit() != GLFW_TRUE) {
        error = lastGlfwError.empty() ? "cannot start the window system" : lastGlfwError;
        return false;
    }
    connected = true;
    return true;
}

bool Window::Open(int width, int height, std::string& error) {
    if (!connected && !Connect(error)) {
        return false;
    }
    // Hints stay set inside GLFW and are read by glfwCreateWindow, so they all have to come before
    // it.
    glfwWindowHint(GLFW_CLIENT_API, GLFW_OPENGL_ES_API);
    glfwWindowHint(GLFW_CONTEXT_CREATION_API, GLFW_EGL_CONTEXT_API);
    glfwWindowHint(GLFW_CONTEXT_VERSION_MAJOR, 3);
    glfwWindowHint(GLFW_CONTEXT_VERSION_MINOR, 0);
    glfwWindowHint(GLFW_RESIZABLE, GLFW_TRUE);
    // Frames are drawn, multisampled and with their depth, elsewhere (MultisampleFrame) and
    // only copied in: the window's own framebuffer needs neither.
    glfwWindowHint(GLFW_DEPTH_BITS, 0);
    glfwWindowHint(GLFW_STENCIL_BITS, 0);
    glfwWindowHint(GLFW_SAMPLES, 0);
    handle = glfwCreateWindow(width, height, "Snipwire", nullptr, nullptr);
    if (handle == nullptr) {
        error = lastGlfwError.empty() ? "cannot open a window" : lastGlfwError;
        // Undoes the connection, so the destructor does not end GLFW a second time and another
        // Open connects afresh.
        glfwTerminate();
        connected = false;
        return false;
    }
    // The swap interval applies to the current context, so this comes first. The drivers are
    // pinned only now, when making the context has loaded them.
    glfwMakeContextCurrent(handle);
    KeepGlDriversLoaded();
    glfwSwapInterval(1);
    // Set before the callbacks, since From dereferences it without a check.
    glfwSetWindowUserPointer(handle, this);
    glfwSetMouseButtonCallback(handle, &Window::OnMouseButton);
    glfwSetCursorPosCallback(handle, &Window::OnCursorMove);
    glfwSetWindowFocusCallback(handle, &Window::OnFocus);
    glfwSetWindowIconifyCallback(handle, &Window::OnIconify);
    glfwSetCharCallback(handle, &Window::OnChar);
    glfwSetKeyCallback(handle, &Window::OnKey);
    return true;
}

void Window::MakeContextCurrent() {
    glfwMakeContextCurrent(handle);
}

void Window::ReleaseContext() {
    glfwMakeContextCurrent(nullptr);
}

// The input and window callbacks run inside this call.
void Window::PollEvents() {
    glfwPollEvents();
}

void Window::SwapBuffers() {
    glfwSwapBuffers(handle);
}

bool Window::ShouldClose() const {
    return glfwWindowShouldClose(handle) == GLFW_TRUE;
}

glm::ivec2 Window::framebufferSize() const {
    glm::ivec2 size{0};
    glfwGetFramebufferSize(handle, &size.x, &size.y);
    return size;
}

Window& Window::From(GLFWwindow* handle) {
    return *static_cast<Window*>(glfwGetWindowUserPointer(handle));
}

// GLFW gives the cursor in screen coordinates, which differ from framebuffer pixels on a scaled
// display. Both sizes are read anew for each event, so a resize is taken into account.
glm::vec2 Window::CursorPixels(double x, double y) const {
    glm::ivec2 windowSize{0};
    glfwGetWindowSize(handle, &windowSize.x, &windowSize.y);
    return CursorToPixels({x, y}, windowSize, framebufferSize());
}

void Window::OnMouseButton(GLFWwindow* handle, int button, int action, int /*mods*/) {
    Window& window = From(handle);
    if (button != GLFW_MOUSE_BUTTON_LEFT || window.pointer == nullptr) {
        return;
    }
    double x = 0.0;
    double y = 0.0;
    // A button event carries no position, so the cursor is asked for it.
    glfwGetCursorPos(handle, &x, &y);
    const auto kind = action == GLFW_PRESS ? PointerEvent::Kind::Down : PointerEvent::Kind::Up;
    window.pointer->Push({kind, window.CursorPixels(x, y)});
}

void Window::OnCursorMove(GLFWwindow* handle, double x, double y) {
    Window& window = From(handle);
    if (window.pointer != nullptr) {
        window.pointer->Push({PointerEvent::Kind::Move, window.CursorPixels(x, y)});
    }
}

void Window::OnFocus(GLFWwindow* handle, int focused) {
    Window& window = From(handle);
    window.focused = focused == GLFW_TRUE;
    window.UpdateVisibility();
}

void Window::OnIconify(GLFWwindow* handle, int iconified) {
    Window& window = From(handle);
    window.iconified = iconified == GLFW_TRUE;
    window.UpdateVisibility();
}

void Window::OnChar(GLFWwindow* handle, unsigned int codePoint) {
    if (Window& window = From(handle); window.keyboard != nullptr) {
        window.keyboard->Character(codePoint);
    }
}

void Window::OnKey(GLFWwindow* handle, int key, int /*scancode*/, int action, int /*mods*/) {
    Window& window = From(handle);
    // Backspace comes as a key, not as a character. Letting repeats through keeps deleting while
    // the key is held.
    if (window.keyboard != nullptr && key == GLFW_KEY_BACKSPACE && action != GLFW_RELEASE) {
        window.keyboard->Backspace();
    }
}

void Window::UpdateVisibility() {
    // Runs on each focus or minimise event without comparing with the last value, so losing focus
    // and then being minimised reports false twice.
    if (onVisibilityChanged) {
        onVisibilityChanged(focused && !iconified);
    }
}

}  // namespace sw
