#include "backend/desktop/desktop_runner.hpp"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <future>
#include <thread>

#include "backend/common/app_visibility.hpp"
#include "backend/common/keyboard_text.hpp"
#include "backend/desktop/audio_player.hpp"
#include "backend/desktop/gl_context.hpp"
#include "backend/desktop/multisample_frame.hpp"
#include "backend/desktop/program_cache_file.hpp"
#include "backend/desktop/screenshot.hpp"
#include "backend/desktop/window.hpp"
#include "backend/gl/pointer_router.hpp"
#include "backend/gl/program_cache.hpp"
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

// Makes the GL context, starts the renderer's GL side and makes the multisampled frame on
// another thread, while this one connects to the display, opens the window and the run, and
// plays the first frame's logic: loading the GL driver is most of a windowed start, and none
// of that needs the window. The renderer's meshes and font glyphs, which need no context
// either, are made on a third thread meanwhile, and the frame's storage on a fourth with a
// context of its own once the driver is loaded, which then clears the window once it is open
// (SharedGlContext::ClearWindow). Given the first frame's logic meanwhile, the GL thread also
// rehearses drawing it (MultisampleFrame::Rehearse) before the storage is needed.
class GlStart {
public:
    GlStart(GlContext& context, std::optional<Renderer>& renderer, MultisampleFrame& frame)
        : context(context) {
        std::thread prepare([&renderer] { renderer.emplace().LoadFont(); });
        thread = std::thread([this, &renderer, &frame, prepare = std::move(prepare),
                              windowTaken = windowGiven.get_future(),
                              firstFrameTaken = firstFrameGiven.get_future()]() mutable {
            // The size the window opens at; a window resized meanwhile gets its frame remade
            // at the first draw.
            const glm::ivec2 size{Window::kDefaultWidth, Window::kDefaultHeight};
            ready = this->context.Create(why);
            std::thread storage;
            if (ready) {
                storage = std::thread(
                    [this, &frame, size, windowTaken = std::move(windowTaken)]() mutable {
                        if (const SharedGlContext shared(this->context); shared.ok()) {
                            frame.MakeStorage(size);
                            // Where this fails, AttachWindow tries again and says why.
                            std::string ignored;
                            if (const unsigned long window = windowTaken.get();
                                window != 0 && this->context.MakeWindowSurface(window, ignored)) {
                                shared.ClearWindow(this->context);
                            }
                        }
                    });
                programs.Load(ReadProgramCacheFile(ProgramCachePath()));
            }
            prepare.join();
            ready = ready && renderer->Init(why, &programs);
            if (ready) {
                frame.Rehearse(
                    [&] {
                        if (const Engine* firstFrame = firstFrameTaken.get()) {
                            renderer->Draw(*firstFrame, size);
                        }
                    },
                    &programs);
            }
            if (storage.joinable()) {
                storage.join();
            }
            if (ready) {
                frame.Prepare(size);
            }
            this->context.Release();
        });
    }
    GlStart(const GlStart&) = delete;
    GlStart& operator=(const GlStart&) = delete;
    ~GlStart() {
        GiveWindow(0);
        GiveFirstFrame(nullptr);
        Wait();
    }

    // Hands over the window once it is open, for the storage's thread to clear once
    // (SharedGlContext::ClearWindow).
    void GiveWindow(unsigned long nativeWindow) {
        if (!windowSet) {
            windowSet = true;
            windowGiven.set_value(nativeWindow);
        }
    }

    // Hands over the engine once the first frame's logic has run, to rehearse drawing it; its
    // scene must stay untouched until Finish.
    void GiveFirstFrame(const Engine* engine) {
        if (!firstFrameSet) {
            firstFrameSet = true;
            firstFrameGiven.set_value(engine);
        }
    }

    // Waits for the start and has the context draw to the window, current on this thread;
    // false when it could not, error() saying why.
    bool Finish(const Window& window) {
        GiveWindow(0);
        GiveFirstFrame(nullptr);
        if (!Wait()) {
            return false;
        }
        if (!attached) {
            attached = true;
            ready = context.AttachWindow(window.nativeHandle(), why);
        }
        return ready;
    }
    const std::string& error() const { return why; }

    // Keeps the programs compiled in this start for the next one; after the first picture,
    // which it would only delay.
    void KeepPrograms() const {
        if (programs.changed()) {
            WriteProgramCacheFile(ProgramCachePath(), programs.Save());
        }
    }

private:
    bool Wait() {
        if (thread.joinable()) {
            thread.join();
        }
        return ready;
    }

    GlContext& context;
    bool ready = false;
    bool attached = false;
    std::string why;
    std::promise<unsigned long> windowGiven;
    bool windowSet = false;
    std::promise<const Engine*> firstFrameGiven;
    bool firstFrameSet = false;
    ProgramCache programs;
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
    GlContext::AllowThreads();
    // Declared in the order they are taken down in reverse: the renderer's and the frame's GL
    // objects go while the context is still there, and the context before its window.
    Window window;
    GlContext context;
    std::optional<Renderer> renderer;
    MultisampleFrame frame;
    GlStart glStart(context, renderer, frame);
    std::string error;
    if (!window.Open(Window::kDefaultWidth, Window::kDefaultHeight, error)) {
        std::fprintf(stderr, "snipwire: no display (%s)\n", error.c_str());
        return std::nullopt;
    }
    glStart.GiveWindow(window.nativeHandle());
    std::optional<AudioPlayer> audio;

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
        if (audio) {
            PlayAudio(*audio, engine);
        }
        const double frameTime = FrameTime(fixedStep, stepTime, summary.frames, last);
        engine.Frame(frameTime);
        runTime += frameTime;
        ++summary.frames;
        if (!audio) {
            // The sound device opens (some 7 ms, even where there is none) while the GL thread
            // rehearses drawing the first frame, which reads the scene and not its sounds.
            glStart.GiveFirstFrame(&engine);
            audio.emplace(SoundsFolder());
        }
        PlayAudio(*audio, engine);
        if (!glStart.Finish(window)) {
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
        context.SwapBuffers();
        if (summary.frames == 1) {
            glStart.KeepPrograms();
        }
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
