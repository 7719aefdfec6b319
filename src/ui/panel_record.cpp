/*
 * Logs a closing only once Start has set the flag and while the object is still alive.
 */
#include "ui/panel_record.hpp"

#include "platform/engine.hpp"

namespace sw {

void PanelRecord::OnDisable() {
    if (opened && gameObject().IsAlive()) {
        engine().log.Record("panel", {{"name", panelName}, {"closed", true}});
    }
}

}  // namespace sw
