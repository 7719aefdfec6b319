/*
 * Wraps one GLFW window and turns its callbacks into pointer events, typed text and a visibility
 * flag. Connect starts GLFW, Open creates the window and registers the callbacks, and PollEvents
 * then makes GLFW call them. Each callback finds its Window through the pointer stored in the GLFW
 * window, and passes input on only while a receiver is set. Everything but Connect and Open needs
 * an open window.
 */
#include "backend/desktop/window.hpp"

#define GLFW_INCLUDE_NONE
#include <GLFW/glfw3.h>
#define GLFW_EXPOSE_NATIVE_X11
#include <GLFW/glfw3native.h>

#include "backend/desktop/gl_context.hpp"

namespace sw {
namespace {

// Shared by all windows, as GLFW's error callback carries no user pointer. A copy is kept because
// GLFW's text may not outlast the callback.
std::string lastGlfwError;

void RememberError(int /*code*/, const char* description) {
    lastGlfwError = description != nullptr ? description : "unknown error";
}

}  // namespace

// The window goes before the library: glfwTerminate destroys any window left, after which the
// handle would be invalid.
Window::~Window() {
    if (handle != nullptr) {
        glfwDestroyWindow(handle);
    }
    if (connected) {
        glfwTerminate();
    }
}

bool Window::Connect(std::string& error) {
    glfwSetErrorCallback(&RememberError);
    // Cleared so that a failure without a message falls back to the general text, not to an older
    // error.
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
    // The context is made apart from the window (GlContext), so that it can be made meanwhile.
    glfwWindowHint(GLFW_CLIENT_API, GLFW_NO_API);
    glfwWindowHint(GLFW_RESIZABLE, GLFW_TRUE);
    handle = glfwCreateWindow(width, height, "Snipwire", nullptr, nullptr);
    if (handle == nullptr) {
        error = lastGlfwError.empty() ? "cannot open a window" : lastGlfwError;
        // GLFW is shut down again and connected reset, so a later Open starts from Connect and the
        // destructor does not terminate twice.
        glfwTerminate();
        connected = false;
        return false;
    }
    // Set before the callbacks, which dereference it unchecked. It holds this object's address, so
    // the Window must stay where it is while the GLFW window lives.
    glfwSetWindowUserPointer(handle, this);
    glfwSetMouseButtonCallback(handle, &Window::OnMouseButton);
    glfwSetCursorPosCallback(handle, &Window::OnCursorMove);
    glfwSetWindowFocusCallback(handle, &Window::OnFocus);
    glfwSetWindowIconifyCallback(handle, &Window::OnIconify);
    glfwSetCharCallback(handle, &Window::OnChar);
    glfwSetKeyCallback(handle, &Window::OnKey);
    return true;
}

// When the context fails, the window stays open and the destructor closes it.
bool Window::Open(int width, int height, GlContext& context, std::string& error) {
    if (!Open(width, height, error)) {
        return false;
    }
    if (!context.made() && !context.Create(error)) {
        return false;
    }
    return context.AttachWindow(nativeHandle(), error);
}

unsigned long Window::nativeHandle() const {
    return glfwGetX11Window(handle);
}

void Window::PollEvents() {
    glfwPollEvents();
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

// GLFW gives the cursor in screen coordinates, which need not match framebuffer pixels. Both sizes
// are asked for at each event, as resizing changes them.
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
    // The button callback brings no position, so it is asked for here.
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
    // Repeats pass too, so holding the key keeps deleting.
    if (window.keyboard != nullptr && key == GLFW_KEY_BACKSPACE && action != GLFW_RELEASE) {
        window.keyboard->Backspace();
    }
}

// Runs on every focus or minimise event, so the same value can be reported twice: a window that
// loses focus and is then minimised reports false both times.
void Window::UpdateVisibility() {
    if (onVisibilityChanged) {
        onVisibilityChanged(focused && !iconified);
    }
}

}  // namespace sw
