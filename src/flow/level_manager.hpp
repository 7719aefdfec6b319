#pragma once

#include <vector>

#include "bomb/wire_type.hpp"
#include "platform/component.hpp"
#include "platform/event.hpp"

namespace sw {

class CameraFollow;
class Diffuser;
class EventLog;
class Spawner;
class TutorialManager;

// One of the level's events: raising it also writes an `event` record, before any subscriber
// runs, so the log shows the raise ahead of whatever the subscribers do.
class LevelEvent {
public:
    explicit LevelEvent(const char* name) : name(name) {}
    void Subscribe(const Object& owner, Action callback) {
        event.Subscribe(owner, std::move(callback));
    }
    void Raise() const;
    // The log its raises are written to; the manager binds its events when it wakes.
    void Bind(EventLog& target) { log = &target; }

private:
    const char* name;
    EventLog* log = nullptr;
    Event event;
};

// The hub of one level: its state machine, its difficulty numbers and the events through
// which everything else learns how the run goes. A new one comes with every scene load.
class LevelManager final : public ComponentOf<LevelManager> {
public:
    enum class LevelState { Intro = 0, Playing = 1, LevelEnd = 2, Won = 3, Lost = 4 };

    // The one the scene registered; asking before there is one is a wiring fault.
    static LevelManager& Instance(Engine& engine);

    Ref<TutorialManager> tutorialManager;
    Ref<Spawner> spawner;
    Ref<CameraFollow> cameraFollow;
    int currentLevel = 1;
    LevelState state = LevelState::Intro;
    int noOfGates = 1;
    int noOfWires = 1;
    int noOfDifferentWires = 1;
    float countdownStartTime = 25.f;
    std::vector<ColorRequirement> requirements;
    Ref<Diffuser> diffuser;
    Ref<GameObject> confettiShower;

    LevelEvent GameStartedEvent{"GameStartedEvent"};
    LevelEvent BombWillExplodeEvent{"BombWillExplodeEvent"};
    LevelEvent BombDefusedEvent{"BombDefusedEvent"};
    LevelEvent UpdateUIEvent{"UpdateUIEvent"};
    LevelEvent& GameLostEvent() { return _gameLost; }
    LevelEvent& GameWonEvent() { return _gameWon; }
    LevelEvent& GameDrawEvent() { return _gameDraw; }
    LevelEvent& LevelEndEnteredEvent() { return _levelEndEntered; }

    void Awake() override;
    void Start() override;
    void Update() override;

    int GetLevel();
    void SetLevel(int level);
    void LevelPassed();
    void WinGame() { SetState(LevelState::Won); }
    void LoseGame() { SetState(LevelState::Lost); }
    void EnterLevelEnd() { SetState(LevelState::LevelEnd); }
    void DrawGame() {}
    void LoadDebugLevel();

    std::span<const Method> Methods() const override;

private:
    void SetDifficulty(int forLevel);
    void GenerateLevel();
    void SetState(LevelState newState);
    void GameLost();
    void GameWon();
    void GameDraw();

    LevelEvent _gameLost{"GameLostEvent"};
    LevelEvent _gameWon{"GameWonEvent"};
    LevelEvent _gameDraw{"GameDrawEvent"};
    LevelEvent _levelEndEntered{"LevelEndEnteredEvent"};
};

const char* LevelStateName(LevelManager::LevelState state);

// The next level number, held at the largest int instead of wrapping round to a negative one.
int NextLevelNumber(int level);

}  // namespace sw
