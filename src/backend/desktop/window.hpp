#pragma once

#include <functional>
#include <string>

#include <glm/vec2.hpp>

#include "backend/common/keyboard_text.hpp"
#include "backend/gl/pointer_router.hpp"

struct GLFWwindow;

namespace sw {

// The game's window: GLFW with an OpenGL ES 3.0 context made through EGL, resizable, with
// vsync. The left mouse button is the game's pointer.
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
    // there is no display or it cannot give GLES 3. Most of a windowed start is spent making
    // the context here, so work that needs none can run on another thread meanwhile.
    bool Open(int width, int height, std::string& error);

    // Mouse events go to pointer while it is set.
    PointerRouter* pointer = nullptr;
    // Typed characters and backspaces go here while it is set.
    KeyboardText* keyboard = nullptr;
    // Told whether the window can be seen and used: false on focus loss or minimising.
    std::function<void(bool visible)> onVisibilityChanged;

    // The window's GL context is current on one thread at a time: where Open ran, until it is
    // released there and made current on another.
    void MakeContextCurrent();
    static void ReleaseContext();

    void PollEvents();
    void SwapBuffers();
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
