#include "backend/desktop/desktop_runner.hpp"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <thread>

#include "backend/common/app_visibility.hpp"
#include "backend/common/keyboard_text.hpp"
#include "backend/desktop/audio_player.hpp"
#include "backend/desktop/multisample_frame.hpp"
#include "backend/desktop/screenshot.hpp"
#include "backend/desktop/window.hpp"
#include "backend/gl/pointer_router.hpp"
#include "backend/gl/renderer.hpp"
#include "backend/headless/input_script.hpp"
#include "platform/engine.hpp"

namespace sw {
namespace {

using Clock = std::chrono::steady_clock;

void PlayAudio(AudioPlayer& audio, Engine& engine) {
    audio.Play(engine.audio.Pending());
    engine.audio.Clear();
}

// Writes the shots due by now; false if one could not be written.
bool TakeScreenshots(ScreenshotQueue& shots, double gameTime, glm::ivec2 size) {
    bool ok = true;
    std::string path;
    while (shots.NextDue(gameTime, path)) {
        if (!WriteFramePng(path, size)) {
            std::fprintf(stderr, "error: --screenshot: cannot write '%s'\n", path.c_str());
            ok = false;
        }
    }
    return ok;
}

// Real time since the last frame, or a fixed step where pictures must repeat (and for the
// first frame, which has no last one).
double FrameTime(bool fixedStep, double stepTime, int64_t frames, Clock::time_point& last) {
    const Clock::time_point now = Clock::now();
    const double elapsed = std::chrono::duration<double>(now - last).count();
    last = now;
    return fixedStep || frames == 0 ? stepTime : elapsed;
}

// Starts the renderer's GL side and makes the multisampled frame on another thread, the
// window's context moved there, while this one opens the run and plays the first frame's
// logic, whose saving waits on the disk.
class GlStart {
public:
    GlStart(Window& window, Renderer& renderer, MultisampleFrame& frame) : window(window) {
        const glm::ivec2 size = window.framebufferSize();
        Window::ReleaseContext();
        thread = std::thread([this, &renderer, &frame, size] {
            this->window.MakeContextCurrent();
            ready = renderer.Init(why);
            if (ready) {
                frame.Prepare(size);
            }
            Window::ReleaseContext();
        });
    }
    GlStart(const GlStart&) = delete;
    GlStart& operator=(const GlStart&) = delete;
    ~GlStart() { Finish(); }

    // Waits for the start and takes the context back; false when the renderer could not
    // start, error() saying why.
    bool Finish() {
        if (thread.joinable()) {
            thread.join();
            window.MakeContextCurrent();
        }
        return ready;
    }
    const std::string& error() const { return why; }

private:
    Window& window;
    bool ready = false;
    std::string why;
    std::thread thread;
};

// Reports what the run left undone; returns the exit code.
int FinishRun(Engine& engine, const ScreenshotQueue& shots, int exitCode) {
    if (!shots.empty()) {
        std::fprintf(stderr, "error: --screenshot: the run ended at %.2f s, before %.2f s\n",
                     engine.time.time, shots.nextTime());
        exitCode = 1;
    }
    if (!WriteEventLog(engine)) {
        exitCode = 1;
    }
    return exitCode;
}

}  // namespace

std::optional<RunSummary> RunWindowed(const Options& options, const std::vector<SceneEntry>& scenes,
                                      SceneChoice firstScene, InputDriver* driver,
                                      RunObserver* observer) {
    RunSummary summary;
    InputScript script;
    if (!LoadRunScript(options, script)) {
        summary.exitCode = 2;
        return summary;
    }
    Window window;
    std::string error;
    if (!window.Connect(error)) {
        std::fprintf(stderr, "snipwire: no display (%s)\n", error.c_str());
        return std::nullopt;
    }
    // Making the context is most of the start; the meshes and the font's glyphs need none and
    // are made meanwhile.
    std::optional<Renderer> renderer;
    std::thread prepare([&renderer] { renderer.emplace().LoadFont(); });
    const bool opened = window.Open(Window::kDefaultWidth, Window::kDefaultHeight, error);
    prepare.join();
    if (!opened) {
        std::fprintf(stderr, "snipwire: no display (%s)\n", error.c_str());
        return std::nullopt;
    }
    MultisampleFrame frame;
    GlStart glStart(window, *renderer, frame);
    // Opened here rather than beside the context: loading the audio libraries would wait on
    // the GL driver's loading, which holds the dynamic loader.
    AudioPlayer audio(SoundsFolder());

    std::optional<RunEngine> run;
    if ((summary.exitCode = OpenRun(options, scenes, firstScene, summary.seed, run)) != 0) {
        return summary;
    }
    Engine& engine = run->engine;

    ScriptPlayer scriptPlayer(script);
    InputDriver* input = !options.inputPath.empty() ? &scriptPlayer : driver;
    PointerRouter pointer;
    KeyboardText keyboard;
    if (input == nullptr) {
        window.pointer = &pointer;
        window.keyboard = &keyboard;
        window.onVisibilityChanged = [&engine](bool visible) { SetAppVisible(engine, visible); };
    }
    ScreenshotQueue shots(options.screenshots);
    const bool fixedStep = !options.screenshots.empty();
    const double stepTime = 1.0 / options.fps;
    // Only a run that a script, the built-in player or screenshots drive has an end of its own.
    const bool timed = input != nullptr || fixedStep;
    double runTime = 0.0;
    Clock::time_point last = Clock::now();

    while (!window.ShouldClose()) {
        const glm::ivec2 size = window.framebufferSize();
        engine.input.BeginFrame(size.x, size.y);
        window.PollEvents();
        if (input != nullptr) {
            input->Feed(engine, runTime);
        } else {
            pointer.Apply(engine);
            keyboard.Apply(engine);
        }
        // What a button press between frames asked for; the frame would drop it.
        PlayAudio(audio, engine);
        const double frameTime = FrameTime(fixedStep, stepTime, summary.frames, last);
        engine.Frame(frameTime);
        runTime += frameTime;
        ++summary.frames;
        PlayAudio(audio, engine);
        if (!glStart.Finish()) {
            std::fprintf(stderr, "error: cannot draw: %s\n", glStart.error().c_str());
            summary.exitCode = 1;
            break;
        }
        frame.Begin(size);
        renderer->Draw(engine, size);
        frame.Resolve();
        if (!TakeScreenshots(shots, engine.time.time, size)) {
            summary.exitCode = 1;
        }
        window.SwapBuffers();
        if (observer != nullptr && observer->AfterFrame(engine)) {
            break;
        }
        // The game clock stops while the time scale is 0; four times the length in real time
        // ends such a run anyway. Counted in time, not frames: a window's frames are as short
        // as the machine makes them, not 1/fps.
        if (timed && (engine.time.time + 1e-9 >= options.seconds ||
                      engine.time.unscaledTime >= 4.0 * options.seconds)) {
            break;
        }
    }
    summary.gameSeconds = engine.time.time;
    summary.exitCode = FinishRun(engine, shots, summary.exitCode);
    return summary;
}

}  // namespace sw
