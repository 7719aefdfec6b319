#pragma once

#include "platform/object.hpp"

namespace sw {
class Engine;
class GameObject;
}  // namespace sw

namespace sw::content {

// Templates of short-lived effects, kept across scene loads like the track templates.
struct EffectTemplates {
    Ref<GameObject> timeFeedback;
    Ref<GameObject> explosion;
    Ref<GameObject> sparks;
    Ref<GameObject> burst;
};

const EffectTemplates& GetEffectTemplates(Engine& engine);

}  // namespace sw::content
