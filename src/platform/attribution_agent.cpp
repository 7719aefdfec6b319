/*
 * Asks the engine, on waking, to keep its object across scene loads.
 */
#include "platform/attribution_agent.hpp"

#include "platform/engine.hpp"

namespace sw {

void AttributionAgent::Awake() {
    engine().DontDestroyOnLoad(gameObject());
}

}  // namespace sw
