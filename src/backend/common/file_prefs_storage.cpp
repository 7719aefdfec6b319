#include "backend/common/file_prefs_storage.hpp"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace sw {

namespace {

// The path to read and replace: the final target of a symbolic link, so that the link stays a
// link and its target gets the new text; else (no link, or one to nothing yet) the path itself.
std::string TargetOf(const std::string& path) {
    struct stat info {};
    if (lstat(path.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) {
        return path;
    }
    char* resolved = realpath(path.c_str(), nullptr);
    if (resolved == nullptr) {
        return path;
    }
    std::string target(resolved);
    std::free(resolved);
    return target;
}

const char* KindOf(mode_t mode) {
    if (S_ISDIR(mode)) {
        return "is a directory";
    }
    if (S_ISFIFO(mode)) {
        return "is a named pipe";
    }
    if (S_ISCHR(mode) || S_ISBLK(mode)) {
        return "is a device";
    }
    return S_ISSOCK(mode) ? "is a socket" : "is not a regular file";
}

std::string CannotRead() {
    return std::string("cannot be read: ") + std::strerror(errno);
}

struct ReadOutcome {
    std::optional<std::string> text;
    StoreFault fault = StoreFault::None;
    std::string why;
};

ReadOutcome Refused(StoreFault fault, std::string why) {
    return {std::nullopt, fault, std::move(why)};
}

// Reads at most one buffer past the cap, so that a huge or endless file costs nothing; opens
// without blocking, so that a named pipe with no writer cannot hang the start.
ReadOutcome ReadFile(const std::string& path) {
    const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        if (errno == ENOENT || errno == ENOTDIR) {
            return {};
        }
        return Refused(StoreFault::Untouchable, CannotRead());
    }
    struct stat info {};
    ReadOutcome outcome;
    if (fstat(fd, &info) != 0) {
        outcome = Refused(StoreFault::Untouchable, CannotRead());
    } else if (!S_ISREG(info.st_mode)) {
        outcome = Refused(StoreFault::Untouchable, KindOf(info.st_mode));
    } else if (info.st_size > FilePrefsStorage::kMaxBytes) {
        outcome = Refused(StoreFault::Corrupt, "are larger than 1 MiB");
    } else {
        std::string text;
        char buffer[4096];
        ssize_t count = 0;
        while ((count = read(fd, buffer, sizeof buffer)) != 0) {
            if (count > 0) {
                text.append(buffer, static_cast<size_t>(count));
                if (text.size() > static_cast<size_t>(FilePrefsStorage::kMaxBytes)) {
                    break;
                }
            } else if (errno != EINTR) {
                break;
            }
        }
        if (count < 0) {
            outcome = Refused(StoreFault::Untouchable, CannotRead());
        } else if (text.size() > static_cast<size_t>(FilePrefsStorage::kMaxBytes)) {
            outcome = Refused(StoreFault::Corrupt, "are larger than 1 MiB");
        } else {
            outcome.text = std::move(text);
        }
    }
    close(fd);
    return outcome;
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
// new name pointing at an empty file. A link planted at the temporary name is not followed.
bool WriteSynced(const std::string& path, std::string_view text, mode_t mode) {
    unlink(path.c_str());
    int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
    if (fd < 0) {
        return false;
    }
    bool ok = WriteAll(fd, text) && fsync(fd) == 0;
    return close(fd) == 0 && ok;
}

// Overwrites the file at path, which must be ours alone (a regular file with no other name),
// in place. Its blocks are reused rather than freed and new ones taken: on a file system that
// discards freed blocks at once, freeing costs as much as the sync. fdatasync is enough when
// only the contents and the size changed, since the size is synced with the data.
bool OverwriteSynced(const std::string& path, std::string_view text, mode_t mode) {
    int fd = open(path.c_str(), O_WRONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
        return false;
    }
    struct stat info {};
    const bool ours = fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_nlink == 1;
    const bool sameMode = (info.st_mode & 0777) == mode;
    const off_t size = static_cast<off_t>(text.size());
    bool ok = ours && (sameMode || fchmod(fd, mode) == 0) && WriteAll(fd, text) &&
              (info.st_size <= size || ftruncate(fd, size) == 0) &&
              (sameMode ? fdatasync(fd) : fsync(fd)) == 0;
    return close(fd) == 0 && ok;
}

// Swaps what the two names point at in one step; false where the system cannot (the browser
// build's file system has no such call).
bool ExchangeNames(const std::string& a, const std::string& b) {
#ifdef RENAME_EXCHANGE
    return renameat2(AT_FDCWD, a.c_str(), AT_FDCWD, b.c_str(), RENAME_EXCHANGE) == 0;
#else
    (void)a;
    (void)b;
    return false;
#endif
}

// <target>.bak becomes the text <target> holds now, without moving <target> away: a second
// name for the same file, or a copy where the file system has no hard links. Swapped in by
// exchanging names, so that a kill meanwhile leaves the older backup whole, and so that the
// older backup is not freed but handed back, moved to scratch, to be overwritten by the next
// text. Returns whether scratch now holds that older backup.
bool KeepBackup(const std::string& target, const std::string& scratch) {
    const std::string backup = target + ".bak";
    const std::string temp = backup + ".tmp";
    unlink(temp.c_str());
    if (link(target.c_str(), temp.c_str()) != 0) {
        ReadOutcome old = ReadFile(target);
        if (!old.text || !WriteSynced(temp, *old.text, 0644)) {
            unlink(temp.c_str());
            return false;
        }
    }
    // Without a backup yet, or where names cannot be exchanged, the plain rename does.
    if (!ExchangeNames(temp, backup)) {
        std::rename(temp.c_str(), backup.c_str());
        return false;
    }
    if (std::rename(temp.c_str(), scratch.c_str()) != 0) {
        unlink(temp.c_str());
        return false;
    }
    return true;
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
    ReadOutcome outcome = ReadFile(TargetOf(path));
    fault = outcome.fault;
    faultWhy =
        outcome.fault == StoreFault::Untouchable ? "'" + path + "' " + outcome.why : outcome.why;
    return std::move(outcome.text);
}

StoreFault FilePrefsStorage::LastReadFault(std::string& why) const {
    why = faultWhy;
    return fault;
}

bool FilePrefsStorage::Write(std::string_view text) {
    const std::string target = TargetOf(path);
    struct stat info {};
    const bool exists = lstat(target.c_str(), &info) == 0;
    if (exists && !S_ISREG(info.st_mode)) {
        return false;
    }
    const std::string dir = ParentOf(target);
    const std::string temp = target + ".tmp";
    const mode_t mode = exists ? (info.st_mode & 0777) : 0644;
    if (!exists && !MakeDirectories(dir)) {
        return false;
    }
    // The backup is kept first: its older text, no longer needed, is where the new one goes.
    // Without a backup the save still goes ahead: the new text matters more than the old one.
    const bool reused = exists && KeepBackup(target, temp);
    if (!(reused && OverwriteSynced(temp, text, mode)) && !WriteSynced(temp, text, mode)) {
        unlink(temp.c_str());
        return false;
    }
    if (std::rename(temp.c_str(), target.c_str()) != 0) {
        unlink(temp.c_str());
        return false;
    }
    return SyncDirectory(dir);
}

void FilePrefsStorage::SetAside() {
    const std::string target = TargetOf(path);
    std::rename(target.c_str(), (target + ".bad").c_str());
}

std::optional<std::string> FilePrefsStorage::ReadBackup() {
    return ReadFile(TargetOf(path) + ".bak").text;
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
