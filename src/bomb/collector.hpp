#pragma once

#include "platform/component.hpp"

namespace sw {

class Bomb;

// The runner's pickup trigger: a time pickup it touches gives its value to the bomb, once.
class Collector final : public ComponentOf<Collector> {
public:
    Ref<Bomb> bomb;

    void Start() override;
    void OnTriggerEnter(Collider& other) override;
};

}  // namespace sw
