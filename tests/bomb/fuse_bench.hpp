#pragma once

#include <glm/vec4.hpp>

#include "bomb/orvex_rope.hpp"
#include "bomb/rope_component.hpp"
#include "bomb/rope_fire.hpp"
#include "bomb_bench.hpp"
#include "platform/engine.hpp"
#include "platform/mesh_renderer.hpp"
#include "platform/physics.hpp"
#include "support/frames.hpp"

// A bomb with a straight fuse of segments one unit apart along +z, for the fuse and the torch.
namespace sw::test_scene {

constexpr glm::vec4 kRopeColor{0.6f, 0.3f, 0.1f, 1.f};

class FuseBench : public WireBench {
public:
    FuseBench(int segments, float secondsPerComponent) : WireBench(7) {
        bomb = engine.FindObjectOfType<Bomb>();
        GameObject& fuse = engine.CreateGameObject("Fuse", &bomb->transform());
        // The segments need a body to touch triggers; a kinematic one stays where it is.
        Rigidbody& body = fuse.AddComponent<Rigidbody>();
        body.isKinematic = true;
        body.useGravity = false;
        rope = &fuse.AddComponent<OrvexRope>();
        rope->secondsPerComponent = secondsPerComponent;
        rope->bomb = bomb;
        for (int i = 0; i < segments; ++i) {
            GameObject& segment = engine.CreateGameObject("Segment", &fuse.transform());
            segment.tag = "Rope";
            segment.transform().localPosition = {0.f, 0.f, static_cast<float>(i)};
            segment.AddComponent<MeshRenderer>().material().color = kRopeColor;
            SphereCollider& sphere = segment.AddComponent<SphereCollider>();
            sphere.isTrigger = true;
            sphere.radius = 0.1f;
            segment.AddComponent<RopeComponent>();
        }
        flame = &engine.CreateGameObject("Flame", &fuse.transform());
        flame->transform().localPosition = {0.f, 1.f, 0.f};
        flame->AddComponent<RopeFire>();
        Step();
    }

    // The countdown does not run (the bomb stays idle): the fuse shows this from the next frame.
    void ShowRemaining(float seconds) {
        bomb->remainingTime = seconds;
        Step();
    }

    void StepSeconds(double seconds) { support::StepSeconds(engine, seconds); }

    RopeComponent& segment(int i) const { return *rope->components.at(static_cast<size_t>(i)); }
    MeshRenderer& renderer(int i) const { return *segment(i).GetComponent<MeshRenderer>(); }
    glm::vec4 color(int i) const { return renderer(i).material().color; }

    Bomb* bomb = nullptr;
    OrvexRope* rope = nullptr;
    GameObject* flame = nullptr;
};

}  // namespace sw::test_scene
