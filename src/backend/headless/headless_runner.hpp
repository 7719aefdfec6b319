#pragma once

#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include <glm/vec2.hpp>

#include "backend/common/file_prefs_storage.hpp"
#include "backend/common/run_options.hpp"
#include "backend/headless/input_script.hpp"
#include "platform/engine.hpp"
#include "platform/run_hooks.hpp"
#include "platform/scene_entry.hpp"

namespace sw {

class Engine;
class Prefs;

struct RunSummary {
    int exitCode = 0;
    int64_t frames = 0;
    double gameSeconds = 0.0;
    uint64_t seed = 0;
};

// Plays an input script's events at their times.
class ScriptPlayer final : public InputDriver {
public:
    explicit ScriptPlayer(const InputScript& script) : script(script) {}
    void Feed(Engine& engine, double runTime) override;

private:
    const InputScript& script;
    size_t next = 0;
    bool releaseNextFrame = false;
    glm::vec2 tapPosition{0.f};
};

// The scene a run opens: a fixed build index, or one chosen from the stored preferences once
// they have been read.
class SceneChoice {
public:
    SceneChoice(int index) : index(index) {}
    SceneChoice(int (*choose)(const Prefs& prefs)) : choose(choose) {}
    int Resolve(const Prefs& prefs) const { return choose != nullptr ? choose(prefs) : index; }

private:
    int index = 0;
    int (*choose)(const Prefs&) = nullptr;
};

// Pieces every backend's run shares.
// Reads the input script, when one is given; false, with the error printed, when it is bad.
bool LoadRunScript(const Options& options, InputScript& script);
// The given seed, or one from the clock, printed so that the run can be repeated.
uint64_t ChooseSeed(const Options& options);
// The preference file the run uses: --prefs, else the usual one.
std::string PrefsPathOf(const Options& options);
// Opens the --events file before the run, so that a bad one is told at once: not writable, a
// named pipe nobody reads, or the preference file itself (exit code 2). Returns the exit code
// (0: go on, with file null when no log is asked for), the error printed.
int OpenEventLog(const Options& options, std::FILE*& file);
// Streams the log to the file from OpenEventLog, or keeps none when there is none.
void StartEventLog(const Options& options, std::FILE* file, Engine& engine);
// Ends the log; false when a write failed (told on stderr when it happened).
bool WriteEventLog(Engine& engine);

// The preference store and the engine of one run, the store at PrefsPathOf.
struct RunEngine {
    RunEngine(const Options& options, uint64_t seed)
        : storage(PrefsPathOf(options)), engine(seed, storage) {}

    FilePrefsStorage storage;
    Engine engine;
};

// Opens a run as every backend does: the --events file (OpenEventLog), the seed (ChooseSeed),
// then the store and the engine, with the event log started and the first scene loaded.
// Returns the exit code: 0 with `run` made, else what OpenEventLog returned.
int OpenRun(const Options& options, const std::vector<SceneEntry>& scenes, SceneChoice firstScene,
            uint64_t& seed, std::optional<RunEngine>& run);

// Presses the active, interactable UI button whose object has this name; false if none.
bool PressNamedButton(Engine& engine, const std::string& name);
// Types into the first text field that takes input now; false if none does.
bool TypeIntoField(Engine& engine, const std::string& text);

// Runs the game with no window and no sound device: a fixed frame time of 1/fps, input from
// the script (--input) or the given driver, and the event log written at the end. The same
// seed, script and preference file give the same log, byte for byte.
RunSummary RunHeadless(const Options& options, const std::vector<SceneEntry>& scenes,
                       int firstScene, InputDriver* driver = nullptr,
                       RunObserver* observer = nullptr);

}  // namespace sw
