#include "backend/headless/headless_runner.hpp"

#include <chrono>
#include <cmath>
#include <cstdio>

#include "backend/common/file_prefs_storage.hpp"
#include "backend/headless/input_script.hpp"
#include "platform/button.hpp"
#include "platform/input_field.hpp"

namespace sw {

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

uint64_t SeedFromClock() {
    return static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count() &
                                 0x7fffffffffffffff);
}

}  // namespace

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
    std::fprintf(stderr, "seed: %llu\n", static_cast<unsigned long long>(seed));
    return seed;
}

bool WriteEventLog(const Options& options, const Engine& engine) {
    if (options.eventsPath.empty() || engine.log.WriteTo(options.eventsPath)) {
        return true;
    }
    std::fprintf(stderr, "error: --events: cannot write '%s'\n", options.eventsPath.c_str());
    return false;
}

void ScriptPlayer::Feed(Engine& engine, double runTime) {
    if (releaseNextFrame) {
        engine.input.PointerUp(tapPosition);
        releaseNextFrame = false;
    }
    // The tolerance keeps a time such as 0.1 from landing a frame late through rounding.
    while (next < script.events.size() && script.events[next].time <= runTime + 1e-9) {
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

RunSummary RunHeadless(const Options& options, const std::vector<SceneEntry>& scenes,
                       int firstScene, InputDriver* driver, RunObserver* observer) {
    RunSummary summary;
    InputScript script;
    if (!LoadRunScript(options, script)) {
        summary.exitCode = 2;
        return summary;
    }
    summary.seed = ChooseSeed(options);

    FilePrefsStorage storage(options.prefsPath.empty() ? DefaultPrefsPath() : options.prefsPath);
    Engine engine(summary.seed, storage);
    engine.SetBuildList(scenes);
    engine.LoadScene(firstScene);

    ScriptPlayer scriptPlayer(script);
    InputDriver* input = options.inputPath.empty() && driver != nullptr ? driver : &scriptPlayer;
    const double frameTime = 1.0 / options.fps;
    // The game clock stops while the time scale is 0; the frame cap ends such a run anyway.
    const int64_t maxFrames = static_cast<int64_t>(std::ceil(options.seconds * options.fps)) * 4;
    while (engine.time.time + 1e-9 < options.seconds && summary.frames < maxFrames) {
        engine.input.BeginFrame(options.screenWidth, options.screenHeight);
        input->Feed(engine, static_cast<double>(summary.frames) * frameTime);
        engine.Frame(frameTime);
        ++summary.frames;
        if (observer != nullptr && observer->AfterFrame(engine)) {
            break;
        }
    }
    summary.gameSeconds = engine.time.time;

    if (!WriteEventLog(options, engine)) {
        summary.exitCode = 1;
    }
    return summary;
}

}  // namespace sw
