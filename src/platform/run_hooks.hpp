#pragma once

namespace sw {

class Engine;

// Whatever plays the game in a run: it reports pointer and button input for the coming frame.
class InputDriver {
public:
    virtual ~InputDriver() = default;
    // runTime: seconds since the run began, before this frame.
    virtual void Feed(Engine& engine, double runTime) = 0;
};

// Looks at the game after every frame; true ends the run.
class RunObserver {
public:
    virtual ~RunObserver() = default;
    virtual bool AfterFrame(Engine& engine) = 0;
};

}  // namespace sw
