// The game in a browser page: WebGL 2 on the page's canvas, touch and mouse, sound, haptics,
// the preference store in localStorage, and the page's own frame loop.
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include <emscripten/emscripten.h>
#include <emscripten/html5.h>

#include "app/autoplayer.hpp"
#include "backend/common/app_visibility.hpp"
#include "backend/common/keyboard_text.hpp"
#include "backend/gl/pointer_router.hpp"
#include "backend/gl/renderer.hpp"
#include "backend/gl/ui_layout.hpp"
#include "backend/web/local_storage_prefs.hpp"
#include "backend/web/url_options.hpp"
#include "backend/web/web_audio.hpp"
#include "backend/web/web_haptics.hpp"
#include "bomb/bomb.hpp"
#include "content/scenes.hpp"
#include "flow/game_settings.hpp"
#include "flow/level_manager.hpp"
#include "platform/button.hpp"
#include "platform/engine.hpp"
#include "platform/input_field.hpp"
#include "platform/singleton.hpp"
#include "runner/player_movement.hpp"
#include "ui/menu_manager.hpp"

namespace sw {
namespace {

constexpr const char* kCanvas = "#canvas";

// clang-format off
EM_JS(char*, PageQuery, (), { return allocateUTF8(window.location.search); });
// clang-format on

// Lets the page take down its loading indicator and tests time the first picture.
// clang-format off
EM_JS(void, TellFirstFrame, (), {
    if (Module.onFirstFrame) {
        Module.onFirstFrame();
    }
});
// clang-format on

// The page's own text box, which a phone opens its soft keyboard for; the page hands each
// change of its text back to snipwire_text_entry.
// clang-format off
EM_JS(void, FocusTextEntry, (const char* text, int limit), {
    window.snipwireTextEntry.focus(UTF8ToString(text), limit);
});
EM_JS(void, BlurTextEntry, (), { window.snipwireTextEntry.blur(); });
// clang-format on

struct WebGame {
    WebGame(uint64_t seed, PrefsStorage& storage) : engine(seed, storage) {}

    Engine engine;
    Renderer renderer;
    PointerRouter pointer;
    std::unique_ptr<Autoplayer> player;
    std::unique_ptr<WebAudio> audio;
    KeyboardText keyboard;
    bool submitText = false;
    double lastFrameMs = 0.0;
    int64_t frames = 0;
    // The touch that steers; the others are ignored until it lifts.
    std::optional<long> primaryTouch;
    std::string state;
};

WebGame* game = nullptr;

glm::ivec2 CanvasPixels() {
    int width = 0;
    int height = 0;
    emscripten_get_canvas_element_size(kCanvas, &width, &height);
    return {std::max(width, 1), std::max(height, 1)};
}

// Page coordinates of the canvas (CSS pixels from its top-left) in drawing-buffer pixels from
// the bottom-left, the game's pointer space.
glm::vec2 ToPixels(long x, long y) {
    double cssWidth = 0.0;
    double cssHeight = 0.0;
    emscripten_get_element_css_size(kCanvas, &cssWidth, &cssHeight);
    return CursorToPixels({static_cast<double>(x), static_cast<double>(y)},
                          {static_cast<int>(cssWidth), static_cast<int>(cssHeight)},
                          CanvasPixels());
}

// A phone opens its soft keyboard only for a focused page element, and only while the tap's
// own event is being handled: so a tap on the game's text field focuses the page's text box
// at once rather than in the next frame. A tap anywhere else puts the keyboard away.
void FollowTapWithTextEntry(glm::vec2 at) {
    const InputField* field = FindInputFieldAt(game->engine, at);
    if (field != nullptr && field->interactable && field->isActiveAndEnabled()) {
        FocusTextEntry(field->text.c_str(), static_cast<int>(field->characterLimit));
    } else {
        BlurTextEntry();
    }
}

// Enter in the page's text box presses the lobby's Go, as a tap on it would.
void PressGo(Engine& engine) {
    const MenuManager* menu = engine.FindObjectOfType<MenuManager>();
    if (menu == nullptr || !menu->goButton) {
        return;
    }
    if (Button* go = menu->goButton->GetComponent<Button>()) {
        go->Press();
    }
}

EM_BOOL OnTouch(int type, const EmscriptenTouchEvent* event, void*) {
    game->audio->Unlock();
    for (int i = 0; i < event->numTouches; ++i) {
        const EmscriptenTouchPoint& touch = event->touches[i];
        if (!touch.isChanged) {
            continue;
        }
        const glm::vec2 at = ToPixels(touch.targetX, touch.targetY);
        if (type == EMSCRIPTEN_EVENT_TOUCHSTART && !game->primaryTouch) {
            game->primaryTouch = touch.identifier;
            game->pointer.Push({PointerEvent::Kind::Down, at});
        } else if (game->primaryTouch == touch.identifier) {
            if (type == EMSCRIPTEN_EVENT_TOUCHMOVE) {
                game->pointer.Push({PointerEvent::Kind::Move, at});
            } else if (type != EMSCRIPTEN_EVENT_TOUCHSTART) {
                game->pointer.Push({PointerEvent::Kind::Up, at});
                game->primaryTouch.reset();
                if (type == EMSCRIPTEN_EVENT_TOUCHEND) {
                    FollowTapWithTextEntry(at);
                }
            }
        }
    }
    // Handled here: no scrolling, zooming or mouse events made up from the touch.
    return EM_TRUE;
}

EM_BOOL OnMouse(int type, const EmscriptenMouseEvent* event, void*) {
    // A drag that leaves the canvas ends there, as the release would not reach it.
    const bool leftHeld = type == EMSCRIPTEN_EVENT_MOUSELEAVE && (event->buttons & 1) != 0;
    if (type == EMSCRIPTEN_EVENT_MOUSELEAVE && !leftHeld) {
        return EM_FALSE;
    }
    if (event->button != 0 && type != EMSCRIPTEN_EVENT_MOUSEMOVE && !leftHeld) {
        return EM_FALSE;
    }
    game->audio->Unlock();
    const glm::vec2 at = ToPixels(event->targetX, event->targetY);
    switch (type) {
        case EMSCRIPTEN_EVENT_MOUSEDOWN:
            game->pointer.Push({PointerEvent::Kind::Down, at});
            break;
        case EMSCRIPTEN_EVENT_MOUSEUP:
            game->pointer.Push({PointerEvent::Kind::Up, at});
            FollowTapWithTextEntry(at);
            break;
        case EMSCRIPTEN_EVENT_MOUSELEAVE:
            game->pointer.Push({PointerEvent::Kind::Up, at});
            break;
        default:
            game->pointer.Push({PointerEvent::Kind::Move, at});
            break;
    }
    return EM_TRUE;
}

EM_BOOL OnVisibility(int, const EmscriptenVisibilityChangeEvent* event, void*) {
    SetAppVisible(game->engine, !event->hidden);
    return EM_FALSE;
}

void ListenToPage() {
    emscripten_set_touchstart_callback(kCanvas, nullptr, EM_FALSE, OnTouch);
    emscripten_set_touchmove_callback(kCanvas, nullptr, EM_FALSE, OnTouch);
    emscripten_set_touchend_callback(kCanvas, nullptr, EM_FALSE, OnTouch);
    emscripten_set_touchcancel_callback(kCanvas, nullptr, EM_FALSE, OnTouch);
    emscripten_set_mousedown_callback(kCanvas, nullptr, EM_FALSE, OnMouse);
    emscripten_set_mousemove_callback(kCanvas, nullptr, EM_FALSE, OnMouse);
    emscripten_set_mouseup_callback(kCanvas, nullptr, EM_FALSE, OnMouse);
    emscripten_set_mouseleave_callback(kCanvas, nullptr, EM_FALSE, OnMouse);
    emscripten_set_visibilitychange_callback(nullptr, EM_FALSE, OnVisibility);
}

void Frame() {
    const double now = emscripten_get_now();
    const double frameTime = game->frames == 0 ? 1.0 / 60.0 : (now - game->lastFrameMs) / 1000.0;
    game->lastFrameMs = now;
    Engine& engine = game->engine;
    const glm::ivec2 size = CanvasPixels();
    engine.input.BeginFrame(size.x, size.y);
    game->keyboard.Apply(engine);
    if (std::exchange(game->submitText, false)) {
        PressGo(engine);
    }
    if (game->player) {
        game->player->Feed(engine, engine.time.time);
    } else {
        game->pointer.Apply(engine);
    }
    // What a button press between frames asked for; the frame would drop it.
    game->audio->Play(engine.audio);
    engine.Frame(frameTime);
    game->audio->Play(engine.audio);
    game->renderer.Draw(engine, size);
    if (++game->frames == 1) {
        TellFirstFrame();
    }
}

bool OpenCanvas(std::string& error) {
    EmscriptenWebGLContextAttributes attributes;
    emscripten_webgl_init_context_attributes(&attributes);
    attributes.majorVersion = 2;
    attributes.minorVersion = 0;
    attributes.alpha = EM_FALSE;
    attributes.antialias = EM_TRUE;
    const EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context =
        emscripten_webgl_create_context(kCanvas, &attributes);
    if (context <= 0 ||
        emscripten_webgl_make_context_current(context) != EMSCRIPTEN_RESULT_SUCCESS) {
        error = "this browser has no WebGL 2";
        return false;
    }
    return true;
}

std::unique_ptr<PrefsStorage> MakeStorage(const UrlOptions& options) {
    auto local = std::make_unique<LocalStoragePrefs>();
    if (options.level == 0) {
        return local;
    }
    // A challenge link plays its level without touching the player's own progress.
    auto memory = std::make_unique<MemoryPrefsStorage>();
    memory->stored = local->Read();
    return memory;
}

// A player's page opens the lobby until a name is stored; a run the address drives (the
// built-in player, a challenge level, a chosen seed) starts in the game, so tests, challenge
// links and replays play as they always have.
int FirstScene(const UrlOptions& options, const Prefs& prefs) {
    const bool driven = options.run.autoplay != Options::Autoplay::Off || options.level > 0 ||
                        options.run.seed.has_value();
    return driven ? content::kGameplayScene : content::FirstScene(prefs);
}

}  // namespace
}  // namespace sw

// The page's text box now holds this text (UTF-8); it goes to the game's open text field.
extern "C" EMSCRIPTEN_KEEPALIVE void snipwire_text_entry(const char* text) {
    sw::game->keyboard.Replace(text);
}

// Enter was pressed in the page's text box.
extern "C" EMSCRIPTEN_KEEPALIVE void snipwire_text_submit() {
    sw::game->submitText = true;
}

// window.snipwire.state(): the scene, the level's state and number, the countdown and the
// runner's x.
extern "C" EMSCRIPTEN_KEEPALIVE const char* snipwire_state() {
    using namespace sw;
    char text[256];
    const LevelManager* level = FindInstance<LevelManager>(game->engine);
    const Bomb* bomb = game->engine.FindObjectOfType<Bomb>();
    const PlayerMovement* runner = game->engine.FindObjectOfType<PlayerMovement>();
    std::snprintf(
        text, sizeof(text),
        "{\"scene\":%d,\"state\":\"%s\",\"level\":%d,\"remainingTime\":%.3f,\"runnerX\":%.4f,"
        "\"frames\":%lld,\"time\":%.3f,\"timeScale\":%.2f}",
        game->engine.activeSceneIndex(), level != nullptr ? LevelStateName(level->state) : "none",
        level != nullptr ? level->currentLevel : 0, bomb != nullptr ? bomb->remainingTime : 0.f,
        runner != nullptr ? runner->transform().position().x : 0.f,
        static_cast<long long>(game->frames), game->engine.time.time, game->engine.time.timeScale);
    game->state = text;
    return game->state.c_str();
}

int main() {
    using namespace sw;
    char* query = PageQuery();
    std::vector<std::string> problems;
    const UrlOptions options = ParseUrlOptions(query, problems);
    std::free(query);
    for (const std::string& problem : problems) {
        emscripten_log(EM_LOG_WARN, "%s", problem.c_str());
    }
    std::string error;
    if (!OpenCanvas(error)) {
        emscripten_log(EM_LOG_ERROR, "snipwire: %s", error.c_str());
        return 1;
    }
    const uint64_t seed =
        options.run.seed ? *options.run.seed : static_cast<uint64_t>(emscripten_random() * 1e15);
    std::printf("seed: %llu\n", static_cast<unsigned long long>(seed));
    static std::unique_ptr<PrefsStorage> storage = MakeStorage(options);
    game = new WebGame(seed, *storage);
    if (!game->renderer.Init(error)) {
        emscripten_log(EM_LOG_ERROR, "snipwire: cannot draw: %s", error.c_str());
        return 1;
    }
    Engine& engine = game->engine;
    engine.deviceModel = "web";
    engine.services.haptics = std::make_unique<WebHaptics>(engine.log);
    if (options.level > 0) {
        engine.prefs.SetInt(kLevelCountKey, options.level);
    }
    if (options.run.autoplay != Options::Autoplay::Off) {
        game->player =
            std::make_unique<Autoplayer>(options.run.autoplay == Options::Autoplay::Lose);
    }
    game->audio = std::make_unique<WebAudio>();
    engine.SetBuildList(content::BuildList());
    engine.LoadScene(FirstScene(options, engine.prefs));
    ListenToPage();
    emscripten_set_main_loop(Frame, 0, EM_FALSE);
    return 0;
}
