#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/prefs.hpp"

namespace sw {

// Keeps the preference store in the page's localStorage, as the same JSON text the desktop
// keeps in its file: under "snipwire.prefs", with the text it replaced under
// "snipwire.prefs.bak" and an unreadable one set aside under "snipwire.prefs.bad". Every write
// lands at once, so a reload or a closed tab keeps the level. Where storage is refused (a
// private window, a full quota) writes report failure and the game goes on.
class LocalStoragePrefs : public PrefsStorage {
public:
    std::optional<std::string> Read() override;
    bool Write(std::string_view text) override;
    void SetAside() override;
    std::optional<std::string> ReadBackup() override;
};

}  // namespace sw
