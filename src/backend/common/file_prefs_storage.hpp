#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/prefs.hpp"

namespace sw {

// Keeps the preference store in a file. A write goes to <path>.tmp, is synced, and replaces the
// file by one rename; the file it replaces was linked (or copied) to <path>.bak beforehand. A
// kill at any moment therefore leaves the old or the new text at <path>, never a torn file and
// never no file. Only a regular file (or a symbolic link to one, whose target is then replaced,
// as editors do) is read or replaced; anything else at the path is left alone.
class FilePrefsStorage : public PrefsStorage {
public:
    // Files larger than this are not preferences: they are refused as corrupt, unread.
    static constexpr long kMaxBytes = 1 << 20;

    explicit FilePrefsStorage(std::string path) : path(std::move(path)) {}

    // nullopt when the file is missing, or when LastReadFault says why it was not read.
    std::optional<std::string> Read() override;
    StoreFault LastReadFault(std::string& why) const override;
    // Creates missing parent directories; false when any step fails or the path holds
    // something other than a regular file.
    bool Write(std::string_view text) override;
    // Renames the file to <path>.bad, replacing an older one.
    void SetAside() override;
    std::optional<std::string> ReadBackup() override;

    const std::string& Path() const { return path; }

private:
    std::string path;
    StoreFault fault = StoreFault::None;
    std::string faultWhy;
};

// $XDG_CONFIG_HOME/snipwire/prefs.json, else $HOME/.config/snipwire/prefs.json, else
// ./snipwire-prefs.json.
std::string DefaultPrefsPath();

}  // namespace sw
