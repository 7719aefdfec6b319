/*
 * Runs one level from setup to outcome. Waking binds the events to the log and subscribes the
 * manager's own reactions; starting reads the stored level, derives the difficulty and has the
 * spawner lay the track. After that, moves go through SetState, which checks the current state,
 * raises the matching event and then stores the new state. Outcome reactions leave a replay flag
 * in Settings, which outlives this object and steers the next manager's difficulty and layout.
 */
#include "flow/level_manager.hpp"

#include <algorithm>
#include <climits>

#include "bomb/diffuser.hpp"
#include "flow/settings.hpp"
#include "platform/engine.hpp"
#include "platform/singleton.hpp"
#include "runner/camera_follow.hpp"
#include "track/spawner.hpp"
#include "ui/sound_manager.hpp"

namespace sw {

namespace {

// Upper limit for the computed countdown only; the replay bonus is added after it.
constexpr float kLongestCountdown = 25.f;

// Without a sound manager the outcome is simply silent.
void PlayOutcomeMusic(Engine& engine, bool won) {
    if (SoundManager* sound = SoundManager::Instance(engine)) {
        if (won) {
            sound->PlayWinMusic();
        } else {
            sound->PlayLoseMusic();
        }
    }
}

}  // namespace

void LevelEvent::Raise() const {
    SW_DEBUG_ASSERT(log != nullptr);
    // If execution gets past the assert, an unbound event still reaches its subscribers and loses
    // only its record.
    if (log != nullptr) {
        log->Record("event", {{"name", name}});
    }
    event.Raise();
}

// A value outside the enum falls out of the switch and reads as Intro.
const char* LevelStateName(LevelManager::LevelState state) {
    switch (state) {
        case LevelManager::LevelState::Intro:
            return "Intro";
        case LevelManager::LevelState::Playing:
            return "Playing";
        case LevelManager::LevelState::LevelEnd:
            return "LevelEnd";
        case LevelManager::LevelState::Won:
            return "Won";
        case LevelManager::LevelState::Lost:
            return "Lost";
    }
    return "Intro";
}

int NextLevelNumber(int level) {
    return level == INT_MAX ? INT_MAX : level + 1;
}

LevelManager& LevelManager::Instance(Engine& engine) {
    return RegisteredInstance<LevelManager>(engine, "LevelManager");
}

void LevelManager::Awake() {
    // A doomed duplicate still goes through the rest of its creation step.
    RegisterInstance(*this);
    // Binding comes first, since Raise needs a log to write its record to.
    for (LevelEvent* event :
         {&GameStartedEvent, &BombWillExplodeEvent, &BombDefusedEvent, &UpdateUIEvent, &_gameLost,
          &_gameWon, &_gameDraw, &_levelEndEntered}) {
        event->Bind(engine().log);
    }
    engine().targetFrameRate = 60;
    // Subscribed at creation, so these run before the reactions of components that subscribe
    // when they start (the screen flow among them).
    _gameLost.Subscribe(*this, [this] { GameLost(); });
    _gameWon.Subscribe(*this, [this] { GameWon(); });
    _gameDraw.Subscribe(*this, [this] { GameDraw(); });
    diffuser = engine().FindObjectOfType<Diffuser>();
    cameraFollow = engine().FindObjectOfType<CameraFollow>();
}

void LevelManager::Start() {
    // GetLevel also refreshes currentLevel, which the countdown formula and the analytics call
    // below read. Difficulty is settled before the track is generated.
    SetDifficulty(GetLevel());
    GenerateLevel();
    state = LevelState::Intro;
    engine().services.analytics->LevelStart(currentLevel, Settings::Instance(engine()).attemptNum);
}

void LevelManager::Update() {
    const Input& input = engine().input;
    // Only presses with y under 70% of the screen height count: on a 1000 high screen, 650 starts
    // the run and 750 does not. Later presses change nothing, because SetState accepts Playing
    // from Intro alone.
    if (input.GetMouseButtonDown() &&
        input.mousePosition().y < 0.7f * static_cast<float>(input.screenHeight())) {
        SetState(LevelState::Playing);
    }
}

int LevelManager::GetLevel() {
    Prefs& prefs = engine().prefs;
    // A first run stores level 1, so the key exists from then on.
    if (!prefs.HasKey(kLevelCountKey)) {
        SetLevel(1);
    }
    currentLevel = prefs.GetInt(kLevelCountKey, 1);
    return currentLevel;
}

void LevelManager::SetLevel(int level) {
    engine().prefs.SetInt(kLevelCountKey, level);
}

void LevelManager::LevelPassed() {
    engine().services.analytics->LevelComplete(currentLevel,
                                               Settings::Instance(engine()).attemptNum);
    // Only the preference moves on, say from 7 to 8; currentLevel keeps 7 until GetLevel is next
    // called.
    SetLevel(NextLevelNumber(currentLevel));
}

void LevelManager::LoadDebugLevel() {
    // Stores the field as it stands, so a currentLevel changed in memory is the one read back
    // after the reload.
    SetLevel(currentLevel);
    engine().ReloadActiveScene();
}

void LevelManager::SetDifficulty(int forLevel) {
    struct Row {
        int gates, wires, colors;
        float countdown;
    };
    static constexpr Row kTable[] = {
        {1, 1, 1, 25.f}, {2, 2, 1, 25.f}, {3, 2, 1, 25.f}, {4, 3, 2, 20.f}, {4, 3, 3, 20.f},
    };
    // Levels 1 to 5 index the table by level minus one: level 4 takes row 3, giving 4 gates, 3
    // wires, 2 colors and 20 seconds.
    if (forLevel >= 1 && forLevel <= 5) {
        const Row& row = kTable[forLevel - 1];
        noOfGates = row.gates;
        noOfWires = row.wires;
        noOfDifferentWires = row.colors;
        countdownStartTime = row.countdown;
    } else {
        // Every other level, including 0 and below, draws its gates and colors and has one wire
        // fewer than gates. The countdown loses half a second per level: level 6 gets 17, level 10
        // gets 15, and level 20 would get 10 but is held at 15.
        Random& random = engine().random;
        noOfGates = random.Range(4, 6);
        noOfWires = noOfGates - 1;
        noOfDifferentWires = random.Range(2, 3);
        // Capped at the table's longest countdown: the bomb counts faster the more time it has,
        // so the countdown of a stored level far below 0 ran out in the first frame.
        countdownStartTime =
            std::clamp(20.f - 0.5f * static_cast<float>(currentLevel), 15.f, kLongestCountdown);
    }
    // A replay gets two extra seconds after the clamp, so level 1 rises from 25 to 27 and level 10
    // from 15 to 17.
    if (Settings::Instance(engine()).shouldLoadPreviousSetup) {
        countdownStartTime += 2.f;
    }
    engine().log.Record("level", {{"level", forLevel},
                                  {"gates", noOfGates},
                                  {"wires", noOfWires},
                                  {"colors", noOfDifferentWires},
                                  {"countdown", countdownStartTime}});
}

void LevelManager::GenerateLevel() {
    // With no spawner assigned, nothing is placed and the rest of Start goes on.
    if (!spawner) {
        return;
    }
    Settings& settings = Settings::Instance(engine());
    // A replay needs a layout to replay; without one (nothing was placed before) a new one is
    // drawn rather than placing an empty track with no level end.
    if (settings.shouldLoadPreviousSetup && settings.previousSpawnData.Count() > 0) {
        spawner->Spawn(settings.previousSpawnData);
    } else {
        spawner->Spawn(spawner->GenerateNewSpawnData());
    }
}

// Playing is reached only from Intro, and LevelEnd only from Playing. Won and Lost can come from
// any state except each other, so the first outcome is final. A refused move leaves `raised` null
// and returns with no event, record or state change; Intro is never entered this way.
void LevelManager::SetState(LevelState newState) {
    if (newState == state) {
        return;
    }
    const LevelEvent* raised = nullptr;
    switch (newState) {
        case LevelState::Playing:
            raised = state == LevelState::Intro ? &GameStartedEvent : nullptr;
            break;
        case LevelState::LevelEnd:
            raised = state == LevelState::Playing ? &_levelEndEntered : nullptr;
            break;
        case LevelState::Won:
            raised = state != LevelState::Lost ? &_gameWon : nullptr;
            break;
        case LevelState::Lost:
            raised = state != LevelState::Won ? &_gameLost : nullptr;
            break;
        case LevelState::Intro:
            break;
    }
    if (raised == nullptr) {
        return;
    }
    // Raised before the store: subscribers still read the previous state.
    raised->Raise();
    // Written while `state` still holds the old value, which supplies `from`.
    engine().log.Record("state",
                        {{"from", LevelStateName(state)}, {"to", LevelStateName(newState)}});
    state = newState;
}

void LevelManager::GameLost() {
    // Makes the next level setup replay the stored layout, if it has one, with the longer
    // countdown.
    Settings::Instance(engine()).shouldLoadPreviousSetup = true;
    PlayOutcomeMusic(engine(), false);
    engine().services.analytics->LevelFail(LevelManager::Instance(engine()).currentLevel,
                                           Settings::Instance(engine()).attemptNum);
    engine().services.haptics->Impulse(HapticKind::Failure);
}

// Clears the replay flag so the next setup draws a new layout. The stored level number does not
// advance here; LevelPassed does that and reports the completion.
void LevelManager::GameWon() {
    Settings::Instance(engine()).shouldLoadPreviousSetup = false;
    PlayOutcomeMusic(engine(), true);
    engine().services.haptics->Impulse(HapticKind::Success);
}

// Handled like a loss for replay, music and haptics, but no level failure is reported to
// analytics.
void LevelManager::GameDraw() {
    Settings::Instance(engine()).shouldLoadPreviousSetup = true;
    PlayOutcomeMusic(engine(), false);
    engine().services.haptics->Impulse(HapticKind::Failure);
}

std::span<const Component::Method> LevelManager::Methods() const {
    static const Method methods[] = {
        SW_METHOD(LevelManager, WinGame),        SW_METHOD(LevelManager, LoseGame),
        SW_METHOD(LevelManager, EnterLevelEnd),  SW_METHOD(LevelManager, DrawGame),
        SW_METHOD(LevelManager, LoadDebugLevel), SW_METHOD(LevelManager, LevelPassed),
    };
    return methods;
}

}  // namespace sw
