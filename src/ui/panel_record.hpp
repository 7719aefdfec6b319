#pragma once

#include "platform/component.hpp"

namespace sw {

// Writes a panel's closing to the event log when its object is deactivated after it has been
// on screen (not when the scene it belongs to goes, nor when a pop-up hides itself at load).
class PanelRecord final : public ComponentOf<PanelRecord> {
public:
    const char* panelName = "";

    void Start() override { opened = true; }
    void OnDisable() override;

private:
    bool opened = false;
};

}  // namespace sw
