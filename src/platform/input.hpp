#pragma once

#include <glm/vec2.hpp>

namespace sw {

// The primary pointer (mouse button or first touch) as the game sees it in one frame.
// Positions are pixels with the origin at the bottom-left of the screen.
//
// "Mouse X" is the horizontal pointer motion of this frame in resolution-independent units:
// pixels × (kAxisReferenceWidth / screen width) × kAxisPixelScale, so the same swipe across the
// same share of the screen gives the same value on a phone and in a desktop window.
class Input {
public:
    static constexpr float kAxisReferenceWidth = 1080.f;
    static constexpr float kAxisPixelScale = 0.1f;

    // Backends: report what happened since the last frame, before the frame runs.
    void BeginFrame(int screenWidthPixels, int screenHeightPixels);
    void PointerDown(glm::vec2 position);
    void PointerMove(glm::vec2 position);
    void PointerUp(glm::vec2 position);

    bool GetMouseButtonDown() const { return downThisFrame; }
    bool GetMouseButtonUp() const { return upThisFrame; }
    bool GetMouseButton() const { return held; }
    glm::vec2 mousePosition() const { return position; }
    float GetAxis(const char* name) const;
    float mouseX() const { return axisX; }

    int screenWidth() const { return width; }
    int screenHeight() const { return height; }

private:
    void MoveTo(glm::vec2 newPosition);

    glm::vec2 position{0.f};
    bool held = false;
    bool downThisFrame = false;
    bool upThisFrame = false;
    float axisX = 0.f;
    int width = 1080;
    int height = 1920;
};

}  // namespace sw
