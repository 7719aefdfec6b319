#pragma once

#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "bomb/wire_type.hpp"
#include "platform/game_object.hpp"
#include "platform/run_hooks.hpp"

namespace sw {

class Gate;
class Wire;

// A built-in player for headless runs that plays like a good human: it taps to start, steers
// through a gate of a colour the bomb still needs and away from black and useless ones, takes
// good pickups on its way, taps the remaining wires at the level end and presses continue or
// retry on the result panels. It looks only at what a player sees: positions and colours of
// the scene's objects and the screen's buttons. Playing to lose, it keeps clear of the gates the
// bomb needs and taps no wire.
class Autoplayer final : public InputDriver {
public:
    explicit Autoplayer(bool playToLose);

    void Feed(Engine& engine, double runTime) override;

private:
    enum class Phase { WaitToStart, Running, AtLevelEnd };
    struct SeenGate {
        float x;
        WireType type;
    };
    // A gate on show and where it stands this frame.
    struct ShownGate {
        const Gate* gate;
        glm::vec3 at;
    };
    // Something ahead to steer for or away from.
    struct Sight {
        float x;
        float score;
    };

    // The scene's objects of interest, gathered again only when objects came or went, so that
    // a frame searches no names or types.
    void LookAround(Engine& engine);
    GameObject* FirstShown(const std::vector<Ref<GameObject>>& candidates) const;
    static void PressFirst(const std::vector<Ref<GameObject>>& candidates);
    void StartScene(double runTime);
    bool PressPanelButton(double runTime);
    void Steer(Engine& engine, const GameObject& runner);
    float ChooseTargetX(Engine& engine, const glm::vec3& runner);
    void TapWires(Engine& engine, double runTime);
    bool NeedsColor(WireType type) const;
    void CountBombWires();

    bool playToLose;
    Phase phase = Phase::WaitToStart;
    Ref<GameObject> runnerSeen;
    double phaseTime = 0.0;
    double buttonSeenAt = -1.0;
    glm::vec2 pointer{0.f};
    bool holding = false;
    bool releaseNextFrame = false;
    float lastRunnerZ = 0.f;
    int stillFrames = 0;
    int neededByColor[5] = {};

    size_t objectsSeen = 0;
    uint64_t nextToSee = 0;  // creation order of the first object not yet looked at
    std::vector<Ref<GameObject>> runners;
    std::vector<Ref<GameObject>> continueButtons;
    std::vector<Ref<GameObject>> retryButtons;
    struct Landmark {
        Ref<GameObject> object;
        bool torch;  // or else a pickup
    };
    std::vector<Landmark> landmarks;
    std::vector<Ref<Gate>> gates;
    std::vector<Ref<Wire>> wires;
    std::vector<ShownGate> shown;
    std::vector<SeenGate> row;
    std::vector<Sight> ahead;
};

}  // namespace sw
