#pragma once

#include <array>
#include <string_view>

#include "platform/component.hpp"

namespace sw {

// Named animation parameters, layer weights and a playback speed; the renderer turns them into
// poses. Parameter names are copied into fixed slots, so setting them never allocates.
class Animator final : public ComponentOf<Animator> {
public:
    static constexpr int kMaxParameters = 16;
    static constexpr int kMaxLayers = 4;
    static constexpr size_t kMaxNameLength = 31;

    float speed = 1.f;

    void SetFloat(std::string_view name, float value);
    float GetFloat(std::string_view name) const;
    void SetBool(std::string_view name, bool value) { SetFloat(name, value ? 1.f : 0.f); }
    bool GetBool(std::string_view name) const { return GetFloat(name) != 0.f; }
    // A trigger stays set until the renderer (or a test) consumes it.
    void SetTrigger(std::string_view name) { SetFloat(name, 1.f); }
    bool ConsumeTrigger(std::string_view name);
    void SetLayerWeight(int layer, float weight);
    float GetLayerWeight(int layer) const;

private:
    struct Parameter {
        std::array<char, kMaxNameLength + 1> name{};
        float value = 0.f;
    };
    Parameter* Find(std::string_view name);
    const Parameter* Find(std::string_view name) const;

    std::array<Parameter, kMaxParameters> parameters{};
    int parameterCount = 0;
    std::array<float, kMaxLayers> layerWeights{1.f, 0.f, 0.f, 0.f};
};

}  // namespace sw
