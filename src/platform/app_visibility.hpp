#pragma once

namespace sw {

// Whether the player can see the app. Backends report a hidden or shown window or page; what
// hiding means is the game's to decide, through the one handler it installs.
class AppVisibility {
public:
    using Handler = void (*)(bool isShown, void* context);

    void SetHandler(Handler handler, void* context);
    // Removes the handler only when it was installed with this context.
    void ClearHandler(const void* context);
    // A report without a handler is only remembered.
    void Report(bool isShown);
    bool isShown() const { return shown; }

private:
    Handler handler = nullptr;
    void* handlerContext = nullptr;
    bool shown = true;
};

}  // namespace sw
