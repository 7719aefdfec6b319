#include "backend/web/local_storage_prefs.hpp"

#include <cstdlib>

#include <emscripten/emscripten.h>

namespace sw {
namespace {

constexpr const char* kKey = "snipwire.prefs";
constexpr const char* kBackupKey = "snipwire.prefs.bak";
constexpr const char* kSetAsideKey = "snipwire.prefs.bad";

// The stored text as a malloc'd string, or null when there is none or storage is refused.
// clang-format off
EM_JS(char*, StorageGet, (const char* key), {
    try {
        const text = window.localStorage.getItem(UTF8ToString(key));
        return text === null ? 0 : allocateUTF8(text);
    } catch (e) {
        return 0;
    }
});
// clang-format on

// clang-format off
EM_JS(int, StorageSet, (const char* key, const char* text, int length), {
    try {
        window.localStorage.setItem(UTF8ToString(key), UTF8ToString(text, length));
        return 1;
    } catch (e) {
        return 0;
    }
});
// clang-format on

// Copies one key's text to another; false when there was nothing to copy or it failed.
// clang-format off
EM_JS(int, StorageCopy, (const char* from, const char* to), {
    try {
        const text = window.localStorage.getItem(UTF8ToString(from));
        if (text === null) {
            return 0;
        }
        window.localStorage.setItem(UTF8ToString(to), text);
        return 1;
    } catch (e) {
        return 0;
    }
});
// clang-format on

// clang-format off
EM_JS(void, StorageRemove, (const char* key), {
    try {
        window.localStorage.removeItem(UTF8ToString(key));
    } catch (e) {
    }
});
// clang-format on

std::optional<std::string> Get(const char* key) {
    char* text = StorageGet(key);
    if (text == nullptr) {
        return std::nullopt;
    }
    std::string copy(text);
    std::free(text);
    return copy;
}

}  // namespace

std::optional<std::string> LocalStoragePrefs::Read() {
    return Get(kKey);
}

bool LocalStoragePrefs::Write(std::string_view text) {
    const std::string copy(text);
    // The old text becomes the backup before the new one replaces it.
    StorageCopy(kKey, kBackupKey);
    return StorageSet(kKey, copy.c_str(), static_cast<int>(copy.size())) != 0;
}

void LocalStoragePrefs::SetAside() {
    if (StorageCopy(kKey, kSetAsideKey)) {
        StorageRemove(kKey);
    }
}

std::optional<std::string> LocalStoragePrefs::ReadBackup() {
    return Get(kBackupKey);
}

}  // namespace sw
