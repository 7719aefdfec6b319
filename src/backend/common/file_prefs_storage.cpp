#include "backend/common/file_prefs_storage.hpp"

#include <cerrno>
#include <cstdio>
#include <cstdlib>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace sw {

namespace {

std::optional<std::string> ReadFile(const std::string& path) {
    int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        return std::nullopt;
    }
    std::string text;
    char buffer[4096];
    ssize_t count = 0;
    while ((count = read(fd, buffer, sizeof buffer)) != 0) {
        if (count > 0) {
            text.append(buffer, static_cast<size_t>(count));
        } else if (errno != EINTR) {
            break;
        }
    }
    close(fd);
    return count == 0 ? std::optional<std::string>(std::move(text)) : std::nullopt;
}

bool WriteAll(int fd, std::string_view text) {
    while (!text.empty()) {
        ssize_t count = write(fd, text.data(), text.size());
        if (count < 0 && errno == EINTR) {
            continue;
        }
        if (count <= 0) {
            return false;
        }
        text.remove_prefix(static_cast<size_t>(count));
    }
    return true;
}

// The data must be on disk before the rename makes it the store, or a crash could leave the
// new name pointing at an empty file.
bool WriteSynced(const std::string& path, std::string_view text) {
    int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        return false;
    }
    bool ok = WriteAll(fd, text) && fsync(fd) == 0;
    return close(fd) == 0 && ok;
}

std::string ParentOf(const std::string& path) {
    size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) {
        return ".";
    }
    return slash == 0 ? "/" : path.substr(0, slash);
}

bool IsDirectory(const std::string& path) {
    struct stat info {};
    return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

bool MakeDirectories(const std::string& dir) {
    for (size_t slash = dir.find('/', 1);; slash = dir.find('/', slash + 1)) {
        std::string prefix = dir.substr(0, slash);
        // Some systems refuse mkdir on an existing directory with EACCES rather than EEXIST.
        if (mkdir(prefix.c_str(), 0755) != 0 && !IsDirectory(prefix)) {
            return false;
        }
        if (slash == std::string::npos) {
            return true;
        }
    }
}

// Makes the renames themselves survive a power loss.
bool SyncDirectory(const std::string& dir) {
    int fd = open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        return false;
    }
    // EINVAL: the file system cannot sync a directory, so there is nothing more to wait for.
    bool ok = fsync(fd) == 0 || errno == EINVAL;
    close(fd);
    return ok;
}

}  // namespace

std::optional<std::string> FilePrefsStorage::Read() {
    return ReadFile(path);
}

bool FilePrefsStorage::Write(std::string_view text) {
    std::string dir = ParentOf(path);
    std::string temp = path + ".tmp";
    if (!MakeDirectories(dir) || !WriteSynced(temp, text)) {
        unlink(temp.c_str());
        return false;
    }
    // Fails harmlessly when there is no file yet; otherwise the old store stays as the backup.
    std::rename(path.c_str(), (path + ".bak").c_str());
    if (std::rename(temp.c_str(), path.c_str()) != 0) {
        unlink(temp.c_str());
        return false;
    }
    return SyncDirectory(dir);
}

void FilePrefsStorage::SetAside() {
    std::rename(path.c_str(), (path + ".bad").c_str());
}

std::optional<std::string> FilePrefsStorage::ReadBackup() {
    return ReadFile(path + ".bak");
}

std::string DefaultPrefsPath() {
    const char* config = std::getenv("XDG_CONFIG_HOME");
    // A relative value is ignored, as the XDG base directory rules ask.
    if (config != nullptr && config[0] == '/') {
        return std::string(config) + "/snipwire/prefs.json";
    }
    const char* home = std::getenv("HOME");
    if (home != nullptr && home[0] != '\0') {
        return std::string(home) + "/.config/snipwire/prefs.json";
    }
    return "./snipwire-prefs.json";
}

}  // namespace sw
