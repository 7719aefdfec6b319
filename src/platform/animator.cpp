/*
 * Stores floats, bools and triggers alike as floats in one list of named slots, so a name used for
 * two kinds shares one value. Slots are added on first set and never removed.
 */
#include "platform/animator.hpp"

#include <algorithm>
#include <cstring>
#include <string>

#include "platform/engine.hpp"

namespace sw {

Animator::Parameter* Animator::Find(std::string_view name) {
    for (int i = 0; i < parameterCount; ++i) {
        // The slot's characters are compared up to their terminating zero.
        if (name == parameters[static_cast<size_t>(i)].name.data()) {
            return &parameters[static_cast<size_t>(i)];
        }
    }
    return nullptr;
}

const Animator::Parameter* Animator::Find(std::string_view name) const {
    return const_cast<Animator*>(this)->Find(name);
}

void Animator::SetFloat(std::string_view name, float value) {
    if (Parameter* found = Find(name)) {
        found->value = value;
        return;
    }
    // Only new names can be refused; known ones can still be set when all 16 slots are taken.
    if (parameterCount == kMaxParameters || name.size() > kMaxNameLength) {
        engine().log.Log("Animator: parameter '" + std::string(name) + "' does not fit");
        return;
    }
    Parameter& added = parameters[static_cast<size_t>(parameterCount++)];
    // The slot starts zeroed and a name has at most 31 of its 32 characters, so it stays
    // terminated.
    std::memcpy(added.name.data(), name.data(), name.size());
    added.value = value;
}

float Animator::GetFloat(std::string_view name) const {
    const Parameter* found = Find(name);
    return found == nullptr ? 0.f : found->value;
}

bool Animator::ConsumeTrigger(std::string_view name) {
    Parameter* found = Find(name);
    // Reading clears the trigger, so two sets before one read count once.
    if (found == nullptr || found->value == 0.f) {
        return false;
    }
    found->value = 0.f;
    return true;
}

void Animator::SetLayerWeight(int layer, float weight) {
    // Layers outside 0 to 3 are ignored here and read as 0; a weight of 1.5 is stored as 1.
    if (layer >= 0 && layer < kMaxLayers) {
        layerWeights[static_cast<size_t>(layer)] = std::clamp(weight, 0.f, 1.f);
    }
}

float Animator::GetLayerWeight(int layer) const {
    return layer >= 0 && layer < kMaxLayers ? layerWeights[static_cast<size_t>(layer)] : 0.f;
}

}  // namespace sw
