#pragma once

#include <functional>
#include <string>

#include <glm/vec2.hpp>

#include "backend/common/keyboard_text.hpp"
#include "backend/gl/pointer_router.hpp"

struct GLFWwindow;

namespace sw {

class GlContext;

// The game's window: GLFW, resizable, drawn to by a GlContext. The left mouse button is the
// game's pointer.
class Window {
public:
    static constexpr int kDefaultWidth = 540;
    static constexpr int kDefaultHeight = 960;

    Window() = default;
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;
    ~Window();

    // Connects to the display; false with a one-line reason when there is none.
    bool Connect(std::string& error);
    // Opens the window, connecting first if Connect has not; false with a one-line reason when
    // there is no display.
    bool Open(int width, int height, std::string& error);
    // Opens the window and has `context` draw to it, current on this thread; the context is
    // made here unless it was made already (on any thread, and released there). False with a
    // one-line reason when there is no display or it cannot give GLES 3.
    bool Open(int width, int height, GlContext& context, std::string& error);
    // The X window, for a GlContext to draw to.
    unsigned long nativeHandle() const;

    // Mouse events go to pointer while it is set.
    PointerRouter* pointer = nullptr;
    // Typed characters and backspaces go here while it is set.
    KeyboardText* keyboard = nullptr;
    // Told whether the window can be seen and used: false on focus loss or minimising.
    std::function<void(bool visible)> onVisibilityChanged;

    void PollEvents();
    bool ShouldClose() const;
    glm::ivec2 framebufferSize() const;

private:
    static Window& From(GLFWwindow* handle);
    static void OnMouseButton(GLFWwindow* handle, int button, int action, int mods);
    static void OnCursorMove(GLFWwindow* handle, double x, double y);
    static void OnFocus(GLFWwindow* handle, int focused);
    static void OnIconify(GLFWwindow* handle, int iconified);
    static void OnChar(GLFWwindow* handle, unsigned int codePoint);
    static void OnKey(GLFWwindow* handle, int key, int scancode, int action, int mods);

    glm::vec2 CursorPixels(double x, double y) const;
    void UpdateVisibility();

    GLFWwindow* handle = nullptr;
    bool connected = false;
    bool focused = true;
    bool iconified = false;
};

}  // namespace sw
