/*
 * Runs the game without a window, for a set length of game time, on scripted or driven input.
 * RunHeadless loads the script, then OpenRun opens the event log, picks the seed, builds the
 * engine and loads the first scene. Each frame then begins the input, feeds it and steps the
 * engine, in that order, so that events act in the frame they are fed to. Failures come back as
 * exit codes: 2 for a bad script or a log path that is the preference file, 1 for a log that
 * cannot be written.
 */
#include "backend/headless/headless_runner.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "backend/headless/input_script.hpp"
#include "platform/button.hpp"
#include "platform/engine.hpp"
#include "platform/input_field.hpp"

namespace sw {

// Several buttons may share a name: one that refuses the press is passed over and the next is
// tried. False means that none took it.
bool PressNamedButton(Engine& engine, const std::string& name) {
    std::vector<Button*> buttons;
    engine.FindObjectsOfType(buttons);
    for (Button* button : buttons) {
        if (button->gameObject().name == name && button->Press()) {
            return true;
        }
    }
    return false;
}

// The first field that accepts the text gets all of it.
bool TypeIntoField(Engine& engine, const std::string& text) {
    std::vector<InputField*> fields;
    engine.FindObjectsOfType(fields);
    for (InputField* field : fields) {
        if (field->Type(text)) {
            return true;
        }
    }
    return false;
}

namespace {

// The preference file or one of the files its saves make: writing the log there would destroy
// the player's progress. Compared by name and, where both exist, as the same file.
bool IsPrefsFile(const std::string& eventsPath, const std::string& prefsPath) {
    namespace fs = std::filesystem;
    // With an error code a path that cannot be resolved comes back empty and does not throw; the
    // empty check below then skips the comparison.
    std::error_code error;
    const fs::path events = fs::weakly_canonical(eventsPath, error);
    struct stat eventsInfo {};
    // Device and inode numbers also catch a hard link, which shares the file under an unrelated
    // name.
    const bool eventsExist = stat(eventsPath.c_str(), &eventsInfo) == 0;
    for (const char* suffix : {"", ".tmp", ".bak", ".bak.tmp", ".bad"}) {
        const std::string candidate = prefsPath + suffix;
        struct stat info {};
        if (eventsExist && stat(candidate.c_str(), &info) == 0 &&
            info.st_dev == eventsInfo.st_dev && info.st_ino == eventsInfo.st_ino) {
            return true;
        }
        // Covers files that do not exist yet, such as preferences that were never saved.
        if (!events.empty() && fs::weakly_canonical(candidate, error) == events) {
            return true;
        }
    }
    return false;
}

uint64_t SeedFromClock() {
    // The mask clears the top bit, so the seed also fits a signed 64-bit number.
    return static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count() &
                                 0x7fffffffffffffff);
}

}  // namespace

// Without a script path the script is left as it was and the load counts as a success.
bool LoadRunScript(const Options& options, InputScript& script) {
    if (options.inputPath.empty()) {
        return true;
    }
    std::string error;
    if (!LoadInputScript(options.inputPath, script, error)) {
        std::fprintf(stderr, "error: %s\n", error.c_str());
        return false;
    }
    return true;
}

uint64_t ChooseSeed(const Options& options) {
    if (options.seed) {
        return *options.seed;
    }
    const uint64_t seed = SeedFromClock();
    // Printed so that the run can be repeated with the same seed, and on stderr because stdout may
    // be carrying the event log.
    std::fprintf(stderr, "seed: %llu\n", static_cast<unsigned long long>(seed));
    return seed;
}

std::string PrefsPathOf(const Options& options) {
    return options.prefsPath.empty() ? DefaultPrefsPath() : options.prefsPath;
}

// A result of 0 with a null file means that no log was asked for. On any other result the file is
// null too, and the error has been printed.
int OpenEventLog(const Options& options, std::FILE*& file) {
    file = nullptr;
    if (options.eventsPath.empty()) {
        return 0;
    }
    if (options.eventsPath == "-") {
        file = stdout;
        return 0;
    }
    const std::string& path = options.eventsPath;
    // Must come before the open, as O_TRUNC empties the file at once.
    if (IsPrefsFile(path, PrefsPathOf(options))) {
        std::fprintf(stderr, "error: --events: '%s' is the preference file\n", path.c_str());
        return 2;
    }
    // Without O_NONBLOCK a named pipe that nobody reads would hang the start.
    const int fd =
        open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0644);
    if (fd < 0) {
        // ENXIO is how a non-blocking, write-only open reports a pipe without a reader.
        const char* why = errno == ENXIO ? "a named pipe that nobody reads" : std::strerror(errno);
        std::fprintf(stderr, "error: --events: cannot write '%s': %s\n", path.c_str(), why);
        return 1;
    }
    // From here on writes should wait for a slow reader; left non-blocking, they would fail as
    // soon as the pipe was full.
    fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    file = fdopen(fd, "w");
    if (file == nullptr) {
        // A failed fdopen leaves the descriptor open, and nothing else holds it.
        close(fd);
        std::fprintf(stderr, "error: --events: cannot write '%s'\n", path.c_str());
        return 1;
    }
    return 0;
}

void StartEventLog(const Options& options, std::FILE* file, Engine& engine) {
    if (file != nullptr) {
        engine.log.StreamTo(file, "error: --events: cannot write '" + options.eventsPath + "'");
    } else {
        engine.log.KeepNone();
    }
}

bool WriteEventLog(Engine& engine) {
    return engine.log.FinishStream();
}

void ScriptPlayer::Feed(Engine& engine, double /*runTime*/) {
    // A tap is pressed in one frame and released at the start of the next feed, before new events,
    // so the game gets a whole frame with the pointer down.
    if (releaseNextFrame) {
        engine.input.PointerUp(tapPosition);
        releaseNextFrame = false;
    }
    // Script times are game times: after a stall, or at a frame rate so low that frames are
    // cut short, the events still meet the game where the script says. The tolerance keeps a
    // time such as 0.1 from landing a frame late through rounding.
    const double gameTime = engine.time.time;
    // One frame may take several events. They are read in list order, so an event holds back those
    // after it until its own time comes.
    while (next < script.events.size() && script.events[next].time <= gameTime + 1e-9) {
        const ScriptEvent& event = script.events[next++];
        const glm::vec2 at{event.x, event.y};
        switch (event.kind) {
            case ScriptEvent::Kind::Press:
                engine.input.PointerDown(at);
                break;
            case ScriptEvent::Kind::Move:
                engine.input.PointerMove(at);
                break;
            case ScriptEvent::Kind::Release:
                // A release happens wherever the pointer is; the event's own position is not used.
                engine.input.PointerUp(engine.input.mousePosition());
                break;
            case ScriptEvent::Kind::Tap:
                engine.input.PointerDown(at);
                tapPosition = at;
                releaseNextFrame = true;
                break;
            case ScriptEvent::Kind::Button:
                if (!PressNamedButton(engine, event.button)) {
                    engine.log.Log("input: no button '" + event.button + "' to press");
                }
                break;
            case ScriptEvent::Kind::Type:
                if (!TypeIntoField(engine, event.text)) {
                    engine.log.Log("input: no text field to type into");
                }
                break;
        }
    }
}

int OpenRun(const Options& options, const std::vector<SceneEntry>& scenes, SceneChoice firstScene,
            uint64_t& seed, std::optional<RunEngine>& run) {
    std::FILE* events = nullptr;
    // Opened first, so that a bad log path ends the run before a seed is printed or an engine
    // built.
    if (const int exitCode = OpenEventLog(options, events); exitCode != 0) {
        return exitCode;
    }
    seed = ChooseSeed(options);
    // The engine lives inside the caller's optional, so this reference holds only as long as that
    // does.
    Engine& engine = run.emplace(options, seed).engine;
    // Set up before the scene loads, so that what loading logs is handled too.
    StartEventLog(options, events, engine);
    engine.SetBuildList(scenes);
    // The choice may depend on saved preferences, which exist only once the engine does.
    engine.LoadScene(firstScene.Resolve(engine.prefs));
    return 0;
}

RunSummary RunHeadless(const Options& options, const std::vector<SceneEntry>& scenes,
                       int firstScene, InputDriver* driver, RunObserver* observer) {
    RunSummary summary;
    InputScript script;
    if (!LoadRunScript(options, script)) {
        summary.exitCode = 2;
        return summary;
    }
    std::optional<RunEngine> run;
    if ((summary.exitCode = OpenRun(options, scenes, firstScene, summary.seed, run)) != 0) {
        return summary;
    }
    Engine& engine = run->engine;

    ScriptPlayer scriptPlayer(script);
    // A script path wins over the driver. With neither, the player has an empty script and feeds
    // nothing.
    InputDriver* input = options.inputPath.empty() && driver != nullptr ? driver : &scriptPlayer;
    const double frameTime = 1.0 / options.fps;
    // The game clock stops while the time scale is 0; the frame cap ends such a run anyway.
    const int64_t maxFrames = static_cast<int64_t>(std::ceil(options.seconds * options.fps)) * 4;
    // The tolerance avoids an extra frame when the summed time ends a hair short. For 2 seconds at
    // 60 fps the cap is 120 * 4 = 480 frames.
    while (engine.time.time + 1e-9 < options.seconds && summary.frames < maxFrames) {
        engine.input.BeginFrame(options.screenWidth, options.screenHeight);
        input->Feed(engine, static_cast<double>(summary.frames) * frameTime);
        engine.Frame(frameTime);
        ++summary.frames;
        // The observer sees the finished frame, which is already counted when it ends the run.
        if (observer != nullptr && observer->AfterFrame(engine)) {
            break;
        }
    }
    summary.gameSeconds = engine.time.time;

    // A log that failed to write turns a finished run into exit code 1; the frame count and game
    // time are still returned.
    if (!WriteEventLog(engine)) {
        summary.exitCode = 1;
    }
    return summary;
}

}  // namespace sw
