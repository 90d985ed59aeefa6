#pragma once

#include <cstdint>
#include <random>
#include <vector>

#include "engine/base/math/Vec2.h"
#include "engine/render/particles/ParticleConfig.h"

namespace engine {

/// The particle model behind ParticleSystem, without any drawing: emission at the configured
/// rate, gravity and radius motion, colour, size and spin over each particle's life. Draws
/// come from its own Mersenne Twister, so a seeded simulation replays exactly.
///
/// Positions are in the emitter's units. Each particle remembers the emitter origin it was born
/// at (in whatever space the owner passes to update()), so an owner can keep particles where
/// they were emitted while the emitter moves on.
class ParticleSimulation {
public:
    struct Particle {
        Vec2 position;
        Vec2 origin;
        ParticleConfig::Color color;
        ParticleConfig::Color deltaColor;
        float size = 0.0f;
        float deltaSize = 0.0f;
        float rotation = 0.0f;
        float deltaRotation = 0.0f;
        float timeToLive = 0.0f;
        // Gravity mode.
        Vec2 direction;
        float radialAcceleration = 0.0f;
        float tangentialAcceleration = 0.0f;
        // Radius mode (radians).
        float angle = 0.0f;
        float degreesPerSecond = 0.0f;
        float radius = 0.0f;
        float deltaRadius = 0.0f;
    };

    /// Most particles one system may hold, whatever a file asks for.
    static constexpr int MAX_PARTICLES = 10000;

    ParticleSimulation();

    /// Takes a configuration (the particle count is capped at MAX_PARTICLES), drops every
    /// particle and starts emitting.
    void setConfig(const ParticleConfig& config);
    const ParticleConfig& config() const { return config_; }
    /// For the owner's setters (speed, position variance, ...); takes effect for new particles.
    ParticleConfig& mutableConfig() { return config_; }

    void seed(uint32_t value) { random_.seed(value); }

    /// Advances by dt: ages and moves live particles, emits new ones born at `origin` while
    /// active, and stops emitting once the duration has passed.
    void update(float dt, Vec2 origin);

    /// Emission on from the start of the duration, with no particle alive.
    void reset();
    /// Emission off; live particles play out.
    void stop();
    /// Switches emission without touching particles or the elapsed time.
    void setActive(bool active) { active_ = active; }
    bool isActive() const { return active_; }
    float elapsed() const { return elapsed_; }
    void setElapsed(float elapsed) { elapsed_ = elapsed; }

    /// Particles per second (initially config().emissionRate()).
    float emissionRate() const { return emissionRate_; }
    void setEmissionRate(float rate) { emissionRate_ = rate; }
    /// Most particles alive at once.
    int totalParticles() const { return totalParticles_; }
    void setTotalParticles(int count);

    const std::vector<Particle>& particles() const { return particles_; }
    size_t particleCount() const { return particles_.size(); }
    /// Not active and no particle left.
    bool isFinished() const { return !active_ && particles_.empty(); }

private:
    float spread(); // uniform in [-1, 1)
    void emit(Vec2 origin);

    ParticleConfig config_;
    std::mt19937 random_;
    std::vector<Particle> particles_;
    int totalParticles_ = 0;
    float emissionRate_ = 0.0f;
    float emitCounter_ = 0.0f;
    float elapsed_ = 0.0f;
    bool active_ = true;
};

} // namespace engine
