#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/prefs.hpp"

namespace sw {

// Keeps the preference store in a file. Writes go to <path>.tmp, are synced, and replace the
// file by rename, the old file becoming <path>.bak: a crash at any point leaves the old or the
// new text readable through Read() or ReadBackup(), never a torn file.
class FilePrefsStorage : public PrefsStorage {
  public:
    explicit FilePrefsStorage(std::string path) : path(std::move(path)) {}

    // nullopt when the file is missing or cannot be read.
    std::optional<std::string> Read() override;
    // Creates missing parent directories; false when any step fails.
    bool Write(std::string_view text) override;
    // Renames the file to <path>.bad, replacing an older one.
    void SetAside() override;
    std::optional<std::string> ReadBackup() override;

    const std::string& Path() const { return path; }

  private:
    std::string path;
};

// $XDG_CONFIG_HOME/snipwire/prefs.json, else $HOME/.config/snipwire/prefs.json, else
// ./snipwire-prefs.json.
std::string DefaultPrefsPath();

}  // namespace sw
