#pragma once

#include "platform/component.hpp"
#include "platform/ui.hpp"

namespace sw {

// The in-game screen: every level opens from black.
class GamePlayScreen final : public ComponentOf<GamePlayScreen> {
public:
    Ref<Image> FadeIn;

    void OnEnable() override { Show(); }
    void Start() override;
    void Show();
};

}  // namespace sw
