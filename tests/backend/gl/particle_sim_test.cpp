/*
 * Checks particles computed from a ParticleSystem's settings, its play start time, a seed and a
 * moment, rather than stepped from frame to frame. The fixture makes a stopped system with known
 * settings, and each test adjusts it, calls Play and samples it at chosen ages. Because a sample
 * depends only on its inputs, ages can be asked for in any order without running engine frames.
 * The tests cover bursts, flight and fading, repeatability and steady emission.
 */
#include "backend/gl/particle_sim.hpp"

#include <vector>

#include <gtest/gtest.h>

#include "platform/engine.hpp"
#include "platform/prefs.hpp"

namespace sw {
namespace {

class ParticleSimTest : public ::testing::Test {
protected:
    ParticleSystem& MakeSystem() {
        ParticleSystem& system = engine.CreateGameObject("Effect").AddComponent<ParticleSystem>();
        // Added outside a scene build, it woke and played at once.
        system.Stop();
        system.burstCount = 10;
        system.startLifetime = 1.f;
        system.duration = 0.5f;
        system.startSpeed = 2.f;
        system.gravity = 4.f;
        return system;
    }

    // Age counts from the moment Play was called, not from the engine's zero. The fixed default
    // seed makes samples at different ages show the same particles.
    std::vector<Particle> At(const ParticleSystem& system, double age, uint32_t seed = 7) {
        std::vector<Particle> out;
        SimulateParticles(system, origin, system.playStartTime() + age, seed, out);
        return out;
    }

    // Declared before the engine that is given it, so it is built first and destroyed last.
    MemoryPrefsStorage storage;
    Engine engine{1, storage};
    glm::vec3 origin{1.f, 2.f, 3.f};
};

TEST_F(ParticleSimTest, ABurstLivesForItsLifetime) {
    ParticleSystem& system = MakeSystem();
    EXPECT_TRUE(At(system, 0.1).empty()) << "not playing yet";
    system.Play();
    struct Case {
        double age;
        size_t count;
    };
    // The lifetime's end is exclusive: at 0.99 s the burst is whole, at exactly 1.0 s it is gone.
    // The duration of 0.5 s does not cut short particles already born.
    const Case cases[] = {{0.0, 10}, {0.5, 10}, {0.99, 10}, {1.0, 0}, {3.0, 0}};
    for (const Case& c : cases) {
        EXPECT_EQ(At(system, c.age).size(), c.count) << "at " << c.age;
    }
    for (const Particle& p : At(system, 0.0)) {
        EXPECT_EQ(p.position, origin);
        EXPECT_FLOAT_EQ(p.size, system.startSize);
    }
    system.Stop();
    // Stop removes living particles too: at 0.5 s this burst would otherwise still show ten.
    EXPECT_TRUE(At(system, 0.5).empty());
}

TEST_F(ParticleSimTest, ParticlesFlyOutThenFallAndFade) {
    ParticleSystem& system = MakeSystem();
    // Strong enough to bring down even a particle launched straight up: at 0.95 s it has risen 2 *
    // 0.95 = 1.9 and fallen 0.5 * 10 * 0.95² = 4.5. The fixture's gravity of 4 takes off only 1.8,
    // which would leave it above the origin.
    system.gravity = 10.f;
    system.Play();
    const std::vector<Particle> early = At(system, 0.02);
    const std::vector<Particle> late = At(system, 0.95);
    ASSERT_EQ(early.size(), late.size());
    // An index stands for the same particle in both samples, since seed and burst are the same.
    for (size_t i = 0; i < early.size(); ++i) {
        EXPECT_GT(early[i].position.y, origin.y) << "launched upwards";
        EXPECT_LT(late[i].position.y, origin.y) << "pulled down by gravity";
        EXPECT_LT(late[i].color.w, early[i].color.w);
        EXPECT_LT(late[i].size, early[i].size);
    }
}

TEST_F(ParticleSimTest, TheSameSeedAndTimeGiveTheSameParticles) {
    ParticleSystem& system = MakeSystem();
    system.Play();
    const std::vector<Particle> a = At(system, 0.3);
    const std::vector<Particle> b = At(system, 0.3);
    const std::vector<Particle> other = At(system, 0.3, 8);
    ASSERT_EQ(a.size(), b.size());
    bool differs = false;
    for (size_t i = 0; i < a.size(); ++i) {
        EXPECT_EQ(a[i].position, b[i].position);
        differs = differs || a[i].position != other[i].position;
    }
    EXPECT_TRUE(differs) << "another seed scatters them differently";
}

TEST_F(ParticleSimTest, AStreamEmitsAtItsRateWhileTheSystemEmits) {
    ParticleSystem& system = MakeSystem();
    system.burstCount = 0;
    system.emissionRate = 20.f;
    system.startLifetime = 0.2f;
    system.Play();
    struct Case {
        double age;
        size_t count;
    };
    // Born every 0.05 s and living 0.2 s: four or five alive at once, none once emission ends.
    const Case cases[] = {{0.0, 1}, {0.12, 3}, {0.4, 4}, {0.6, 3}, {0.75, 0}};
    for (const Case& c : cases) {
        // A birth or death that falls right on the sampled moment may round either way, hence the
        // slack of one. At 0.12 s the particles born at 0, 0.05 and 0.1 are alive; by 0.75 s even
        // one born at 0.5 has been dead for 0.05 s.
        EXPECT_NEAR(static_cast<double>(At(system, c.age).size()), static_cast<double>(c.count),
                    1.0)
            << "at " << c.age;
    }
    // Takes effect without another Play. At 5 s, ten times the duration, the births of the last
    // 0.2 s are still there.
    system.loop = true;
    EXPECT_NEAR(static_cast<double>(At(system, 5.0).size()), 4.0, 1.0) << "a loop keeps emitting";
}

}  // namespace
}  // namespace sw
