#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace sw {

class EventLog;

using PrefsValue = std::variant<int32_t, float, std::string>;

// Why the last read of a store gave no text although something is stored there.
enum class StoreFault {
    None,
    // Stored, but not preferences (too large): set aside like text that does not parse.
    Corrupt,
    // Not a file the game may touch (a directory, a device, no permission to read it): never
    // written over, so that whatever is there survives.
    Untouchable,
};

// Where the text of the preference store lives; each backend supplies its own.
class PrefsStorage {
public:
    virtual ~PrefsStorage() = default;

    // nullopt when nothing is stored yet, or when LastReadFault says why not.
    virtual std::optional<std::string> Read() = 0;
    // The fault of the last Read, with why in words; None when it read the text or found none.
    virtual StoreFault LastReadFault(std::string& why) const {
        why.clear();
        return StoreFault::None;
    }
    // Replaces the stored text as a whole; the text it replaces becomes the backup.
    virtual bool Write(std::string_view text) = 0;
    // Moves an unusable stored text out of the way so that the next Write cannot destroy it.
    virtual void SetAside() = 0;
    // The text that the last successful Write replaced, if any.
    virtual std::optional<std::string> ReadBackup() = 0;
};

// For tests and for runs that keep nothing between sessions. Its fields are open so that tests
// can plant stored texts and make writes fail.
class MemoryPrefsStorage : public PrefsStorage {
public:
    std::optional<std::string> Read() override { return stored; }
    bool Write(std::string_view text) override;
    void SetAside() override;
    std::optional<std::string> ReadBackup() override { return backup; }
    StoreFault LastReadFault(std::string& why) const override {
        why = fault == StoreFault::None ? "" : "planted fault";
        return fault;
    }

    std::optional<std::string> stored;
    std::optional<std::string> backup;
    std::optional<std::string> setAside;
    bool failWrites = false;
    StoreFault fault = StoreFault::None;  // reported by LastReadFault
    int writes = 0;                       // successful ones
};

// The game's key-value preferences. Every change is saved at once: the game changes them
// rarely, and losing progress to a crash costs more than the write.
class Prefs {
public:
    Prefs(PrefsStorage& storage, EventLog* log) : storage(storage), log(log) {}

    // Reads the storage, recovering from a broken store; call once before use. A store that
    // must not be touched (see StoreFault) is never written in this session: changes are kept
    // in memory only.
    void Load();

    // Problems with the store (unusable file, failed saves) are also told on stderr, where a
    // player sees them, not only in the event log.
    bool echoProblems = true;

    // A float with a whole value in range, or a string that is a whole number, reads as that
    // int too: a hand-edited "7" or 7.0 is still 7.
    int32_t GetInt(std::string_view key, int32_t fallback = 0) const;
    void SetInt(std::string_view key, int32_t value);
    // An int value is read as a float too; a string is not.
    float GetFloat(std::string_view key, float fallback = 0.f) const;
    // Non-finite values cannot be stored as JSON and are refused with a log line.
    void SetFloat(std::string_view key, float value);
    std::string GetString(std::string_view key, std::string_view fallback = "") const;
    void SetString(std::string_view key, std::string_view value);

    bool HasKey(std::string_view key) const;
    void DeleteKey(std::string_view key);

private:
    using Values = std::map<std::string, PrefsValue, std::less<>>;

    template <typename T>
    const T* Find(std::string_view key) const {
        auto it = values.find(key);
        return it == values.end() ? nullptr : std::get_if<T>(&it->second);
    }
    bool Adopt(std::string_view text, std::string& problem);
    void Set(std::string_view key, PrefsValue value);
    void Save();
    void LogLine(const std::string& text) const;
    void LogProblem(const std::string& text) const;

    PrefsStorage& storage;
    EventLog* log;
    Values values;
    bool writable = true;
    bool lastSaveFailed = false;
};

}  // namespace sw
