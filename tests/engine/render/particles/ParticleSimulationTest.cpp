/*
 * Steps the particle simulation by itself, without a scene or drawing, and compares counts,
 * positions, sizes and colours with values worked out by hand. Most tests share an emitter without
 * variance that runs at 60 steps a second, so the frame of each birth is known in advance. A
 * configuration goes in first, update then emits and ages the particles, and the particle list is
 * read afterwards. Tests that use variance fix the seed before the first update, so their random
 * draws repeat.
 */
#include "engine/render/particles/ParticleSimulation.h"

#include <cmath>

#include <gtest/gtest.h>

namespace {

using engine::ParticleConfig;
using engine::ParticleSimulation;
using engine::Vec2;

constexpr float FRAME = 1.0f / 60.0f;

// A plain gravity emitter without any variance, so every particle is predictable.
ParticleConfig exactConfig() {
    ParticleConfig c;
    // Ten particles over a life of two seconds make five births a second, one every 12 frames.
    // Many frame counts below rest on these two values.
    c.maxParticles = 10;
    c.life = 2.0f;
    // At 90 degrees the speed points straight along y, so x stays at zero apart from rounding.
    c.angle = 90.0f;
    c.speed = 100.0f;
    c.startSize = 8.0f;
    c.finishSize = 4.0f;
    c.startColor = {1.0f, 0.5f, 0.0f, 1.0f};
    c.finishColor = {0.0f, 0.5f, 1.0f, 0.0f};
    return c;
}

void run(ParticleSimulation& simulation, int frames, Vec2 origin = {}) {
    for (int i = 0; i < frames; ++i) {
        simulation.update(FRAME, origin);
    }
}

TEST(ParticleSimulation, EmitsAtMaxParticlesOverLife) {
    ParticleSimulation simulation;
    simulation.setConfig(exactConfig());
    EXPECT_FLOAT_EQ(simulation.emissionRate(), 5.0f);
    run(simulation, 60);
    EXPECT_EQ(simulation.particleCount(), 5u);
    // After 120 frames all ten are alive: the first was born on frame 12 and lives for 120 frames,
    // so none has died yet.
    run(simulation, 60);
    EXPECT_EQ(simulation.particleCount(), 10u);
    // Full, it emits only as particles die, so it stays at or just under the maximum.
    run(simulation, 600);
    EXPECT_LE(simulation.particleCount(), 10u);
    EXPECT_GE(simulation.particleCount(), 9u);
}

TEST(ParticleSimulation, MovesSizesAndColoursOverLife) {
    ParticleSimulation simulation;
    ParticleConfig c = exactConfig();
    c.gravityY = -50.0f;
    simulation.setConfig(c);
    // Has to follow setConfig, which sets the total from the configuration. It limits the pool to
    // one particle but leaves the rate at five a second, so the birth still falls on frame 12.
    simulation.setTotalParticles(1);
    run(simulation, 12); // the first particle is born on frame 12 (1/5 s), aged one frame
    ASSERT_EQ(simulation.particleCount(), 1u);
    run(simulation, 59); // 60 frames of age in all: one second
    const ParticleSimulation::Particle& p = simulation.particles()[0];
    // Semi-implicit Euler: v_n = 100 - 50 n dt, y = sum of v_k dt for k = 1..n.
    const float n = 60.0f;
    const float expectedY = 100.0f * n * FRAME - 50.0f * FRAME * FRAME * n * (n + 1) / 2;
    // With n = 60 this is 100 - 50 / 3600 * 1830, about 74.58. The exact parabola would give 75,
    // so the tolerance of 0.01 also pins down the order in which speed and position are updated.
    EXPECT_NEAR(p.position.y, expectedY, 0.01f);
    EXPECT_NEAR(p.position.x, 0.0f, 1e-3f);
    // One second is half of the life: the size is half way from 8 to 4, and red, blue and alpha
    // are half way between 0 and 1.
    EXPECT_NEAR(p.size, 6.0f, 1e-3f);
    EXPECT_NEAR(p.color.r, 0.5f, 1e-3f);
    EXPECT_NEAR(p.color.b, 0.5f, 1e-3f);
    EXPECT_NEAR(p.color.a, 0.5f, 1e-3f);
    EXPECT_NEAR(p.timeToLive, 1.0f, 1e-3f);
}

TEST(ParticleSimulation, FinishSizeMinusOneKeepsTheStartSize) {
    ParticleSimulation simulation;
    ParticleConfig c = exactConfig();
    c.finishSize = ParticleConfig::START_SIZE_EQUAL_TO_END_SIZE;
    simulation.setConfig(c);
    run(simulation, 90);
    ASSERT_FALSE(simulation.particles().empty());
    for (const auto& p : simulation.particles()) {
        EXPECT_FLOAT_EQ(p.size, 8.0f);
    }
}

TEST(ParticleSimulation, DurationStopsEmissionAndResetRestartsIt) {
    ParticleSimulation simulation;
    ParticleConfig c = exactConfig();
    c.duration = 0.5f;
    c.maxParticles = 100;
    c.life = 1.0f;
    simulation.setConfig(c);
    // At 100 births a second, half a second of emission gives about 50 particles. The next 61
    // frames outlast the one-second life of the last of them, and only an inactive system without
    // particles counts as finished.
    run(simulation, 60);
    EXPECT_FALSE(simulation.isActive());
    const size_t emitted = simulation.particleCount();
    EXPECT_NEAR(static_cast<double>(emitted), 50.0, 1.0);
    run(simulation, 61);
    EXPECT_TRUE(simulation.isFinished());

    simulation.reset();
    EXPECT_TRUE(simulation.isActive());
    EXPECT_EQ(simulation.particleCount(), 0u);
    // Six frames are a tenth of a second, enough for about ten births if emission has really
    // started again.
    run(simulation, 6);
    EXPECT_GT(simulation.particleCount(), 0u);
}

TEST(ParticleSimulation, StopLetsLiveParticlesPlayOut) {
    ParticleSimulation simulation;
    simulation.setConfig(exactConfig());
    run(simulation, 60);
    simulation.stop();
    const size_t alive = simulation.particleCount();
    // The oldest of the five is only 49 frames old, so nothing can die in this step, and an
    // unchanged count shows that nothing was born. The 150 frames after it are longer than the
    // 120-frame life.
    run(simulation, 1);
    EXPECT_EQ(simulation.particleCount(), alive);
    run(simulation, 150);
    EXPECT_TRUE(simulation.isFinished());
}

TEST(ParticleSimulation, VariancesStayInTheirRangesAndColoursClamp) {
    ParticleSimulation simulation;
    simulation.seed(7);
    ParticleConfig c;
    c.maxParticles = 400;
    c.life = 0.5f;
    c.sourcePositionX = 10.0f;
    c.positionVarianceX = 30.0f;
    c.positionVarianceY = 5.0f;
    c.startSize = 10.0f;
    c.startSizeVariance = 20.0f; // would go negative: sizes clamp at 0
    c.startColor = {0.9f, 0.1f, 0.5f, 1.0f};
    c.startColorVariance = {0.5f, 0.5f, 0.0f, 0.0f};
    simulation.setConfig(c);
    // The rate is 400 / 0.5 = 800 a second, so this one long step gives birth to about 160
    // particles.
    simulation.update(0.2f, {}); // births only; nothing has moved (speed 0)
    ASSERT_GT(simulation.particleCount(), 100u);
    float minX = 1e9f, maxX = -1e9f;
    bool zeroSize = false;
    for (const auto& p : simulation.particles()) {
        minX = std::min(minX, p.position.x);
        maxX = std::max(maxX, p.position.x);
        EXPECT_LE(std::fabs(p.position.y), 5.0f);
        EXPECT_GE(p.size, 0.0f);
        // Sizes are drawn from -10 to 30, so a quarter of the range lies below zero. At least one
        // particle must therefore sit exactly at the clamp.
        zeroSize = zeroSize || p.size == 0.0f;
        EXPECT_GE(p.color.g, 0.0f);
        EXPECT_LE(p.color.r, 1.0f);
    }
    // The source at x = 10 with a variance of 30 allows -20 to 40.
    EXPECT_GE(minX, -20.0f);
    EXPECT_LE(maxX, 40.0f);
    EXPECT_LT(minX, -10.0f); // the spread is really used
    EXPECT_GT(maxX, 30.0f);
    EXPECT_TRUE(zeroSize);
}

TEST(ParticleSimulation, SameSeedSameParticles) {
    ParticleConfig c = exactConfig();
    c.angleVariance = 180.0f;
    c.speedVariance = 50.0f;
    c.lifeVariance = 1.0f;
    ParticleSimulation a;
    ParticleSimulation b;
    a.setConfig(c);
    b.setConfig(c);
    a.seed(42);
    b.seed(42);
    run(a, 200);
    run(b, 200);
    ASSERT_EQ(a.particleCount(), b.particleCount());
    for (size_t i = 0; i < a.particleCount(); ++i) {
        // Compared exactly, not within a tolerance: equal seeds must lead to the same draws in the
        // same order and so to the same floats.
        EXPECT_EQ(a.particles()[i].position, b.particles()[i].position);
    }
}

TEST(ParticleSimulation, RadiusModeCirclesInwards) {
    ParticleSimulation simulation;
    ParticleConfig c;
    c.mode = ParticleConfig::Mode::RADIUS;
    c.maxParticles = 2;
    c.life = 2.0f; // one birth per second
    c.angle = 0.0f;
    c.maxRadius = 100.0f;
    c.minRadius = 0.0f;
    c.rotatePerSecond = 45.0f;
    simulation.setConfig(c);
    run(simulation, 60); // born on frame 60, aged one frame
    ASSERT_EQ(simulation.particleCount(), 1u);
    // Stops on frame 119, one before the second birth is due, with the first particle aged 60
    // frames.
    run(simulation, 59);
    ASSERT_EQ(simulation.particleCount(), 1u);
    const auto& p = simulation.particles()[0];
    // Half a life: radius 50, turned by 45 degrees from the start angle (placed at -radius).
    EXPECT_NEAR(std::hypot(p.position.x, p.position.y), 50.0f, 0.1f);
    // Both coordinates come to about -35.36, which is 50 times the cosine or sine of 45 degrees
    // with the sign turned.
    EXPECT_NEAR(p.position.x, -50.0f * std::cos(0.785398f), 0.1f);
    EXPECT_NEAR(p.position.y, -50.0f * std::sin(0.785398f), 0.1f);
}

TEST(ParticleSimulation, ParticlesRememberTheOriginTheyWereBornAt) {
    ParticleSimulation simulation;
    simulation.setConfig(exactConfig());
    // Births fall on frames 12 and 24, so the last frame of each run creates a particle while that
    // run's origin is in force. The second run must not change the origin of the first particle.
    run(simulation, 12, {100, 0});
    run(simulation, 12, {200, 0});
    ASSERT_EQ(simulation.particleCount(), 2u);
    EXPECT_EQ(simulation.particles()[0].origin, Vec2(100, 0));
    EXPECT_EQ(simulation.particles()[1].origin, Vec2(200, 0));
}

// Other players show such effects: each particle lives its variance draw, clamped at zero, and
// the pool refills as fast as particles die.
TEST(ParticleSimulation, AZeroLifespanLivesItsVarianceDraw) {
    ParticleSimulation simulation;
    ParticleConfig c = exactConfig();
    // A life of 0 with a variance of 0.5 draws values from -0.5 to 0.5. Those clamped to zero must
    // be gone after the update, so each particle seen has time left.
    c.life = 0.0f;
    c.lifeVariance = 0.5f;
    simulation.setConfig(c);
    simulation.seed(7);
    run(simulation, 1);
    EXPECT_GT(simulation.particleCount(), 0u);
    // Two seconds are four times the longest possible life, so the particles seen at the end
    // cannot be those from the first frame.
    for (int frame = 0; frame < 120; ++frame) {
        run(simulation, 1);
        EXPECT_GT(simulation.particleCount(), 0u) << frame;
        for (const auto& p : simulation.particles()) {
            EXPECT_GT(p.timeToLive, 0.0f);
            EXPECT_LE(p.timeToLive, 0.5f);
        }
    }
}

TEST(ParticleSimulation, CapsHostileParticleCounts) {
    ParticleSimulation simulation;
    ParticleConfig c = exactConfig();
    c.maxParticles = 50'000'000;
    simulation.setConfig(c);
    EXPECT_EQ(simulation.totalParticles(), ParticleSimulation::MAX_PARTICLES);
    // Here the life is zero and there is no variance to lengthen it, so no particle could live and
    // none may be emitted.
    c.life = 0.0f;
    simulation.setConfig(c);
    run(simulation, 10);
    EXPECT_EQ(simulation.particleCount(), 0u);
}

} // namespace
