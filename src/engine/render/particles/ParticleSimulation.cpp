/*
 * Emits, moves, ages and removes the particles of one emitter, without any drawing. setConfig()
 * must come first, since it sets the limit and the rate; before it the limit is zero and nothing
 * is emitted. Each update() first emits what is due through emit(), then runs one pass over all
 * particles, so a newborn is aged in the step of its birth. All random values come from random_ in
 * a fixed order, so adding, removing or reordering a spread() call changes every seeded replay.
 */
#include "engine/render/particles/ParticleSimulation.h"

#include <algorithm>
#include <cmath>

#include "engine/base/math/Random.h"

namespace engine {
namespace {

constexpr float DEGREES_TO_RADIANS = 3.14159265358979f / 180.0f;

float clamp01(float v) {
    return std::clamp(v, 0.0f, 1.0f);
}

} // namespace

ParticleSimulation::ParticleSimulation() : random_(Random::next()) {}

void ParticleSimulation::setConfig(const ParticleConfig& config) {
    config_ = config;
    // A negative count becomes 0. The rate below is asked of this clamped copy, not of the
    // caller's config, and is kept apart: later edits through mutableConfig() leave emissionRate_
    // as it is.
    config_.maxParticles = std::clamp(config_.maxParticles, 0, MAX_PARTICLES);
    totalParticles_ = config_.maxParticles;
    emissionRate_ = config_.emissionRate();
    particles_.clear();
    particles_.reserve(totalParticles_);
    reset();
}

// Lowering the limit drops particles from the end of the array at once. Because of the swap-remove
// in update() these need not be the youngest. The emission rate stays unchanged.
void ParticleSimulation::setTotalParticles(int count) {
    totalParticles_ = std::clamp(count, 0, MAX_PARTICLES);
    if (particles_.size() > static_cast<size_t>(totalParticles_)) {
        particles_.resize(totalParticles_);
    }
}

// Leaves the random state alone, so the next run differs from the last one unless seed() is called
// too.
void ParticleSimulation::reset() {
    active_ = true;
    elapsed_ = 0.0f;
    emitCounter_ = 0.0f;
    particles_.clear();
}

void ParticleSimulation::stop() {
    active_ = false;
    elapsed_ = config_.duration;
    emitCounter_ = 0.0f;
}

// Maps [0, 1) to [-1, 1), so a draw of 0.25 gives -0.5. Each call advances the generator.
float ParticleSimulation::spread() {
    return Random::real01(random_) * 2.0f - 1.0f;
}

void ParticleSimulation::emit(Vec2 origin) {
    const ParticleConfig& c = config_;
    Particle p;
    // A variance larger than the life can go below zero: life 1, variance 2 and a spread of -0.75
    // give -0.5, kept as 0.
    p.timeToLive = std::max(0.0f, c.life + c.lifeVariance * spread());
    p.position = {c.sourcePositionX + c.positionVarianceX * spread(),
                  c.sourcePositionY + c.positionVarianceY * spread()};
    p.origin = origin;

    // Clamped before the deltas are taken, so the colour runs between two displayable ends. Braced
    // lists evaluate left to right, which fixes the order of the draws.
    const ParticleConfig::Color start{clamp01(c.startColor.r + c.startColorVariance.r * spread()),
                                      clamp01(c.startColor.g + c.startColorVariance.g * spread()),
                                      clamp01(c.startColor.b + c.startColorVariance.b * spread()),
                                      clamp01(c.startColor.a + c.startColorVariance.a * spread())};
    const ParticleConfig::Color end{clamp01(c.finishColor.r + c.finishColorVariance.r * spread()),
                                    clamp01(c.finishColor.g + c.finishColorVariance.g * spread()),
                                    clamp01(c.finishColor.b + c.finishColorVariance.b * spread()),
                                    clamp01(c.finishColor.a + c.finishColorVariance.a * spread())};
    p.color = start;
    // A particle born dead never updates, so its deltas do not matter.
    const float inverseLife = p.timeToLive > 0.0f ? 1.0f / p.timeToLive : 0.0f;
    p.deltaColor = {(end.r - start.r) * inverseLife, (end.g - start.g) * inverseLife,
                    (end.b - start.b) * inverseLife, (end.a - start.a) * inverseLife};

    p.size = std::max(0.0f, c.startSize + c.startSizeVariance * spread());
    // The marker is compared before any variance is applied. When it matches, deltaSize stays 0
    // and no random value is drawn.
    if (c.finishSize != ParticleConfig::START_SIZE_EQUAL_TO_END_SIZE) {
        const float endSize = std::max(0.0f, c.finishSize + c.finishSizeVariance * spread());
        p.deltaSize = (endSize - p.size) * inverseLife;
    }

    p.rotation = c.rotationStart + c.rotationStartVariance * spread();
    const float endRotation = c.rotationEnd + c.rotationEndVariance * spread();
    p.deltaRotation = (endRotation - p.rotation) * inverseLife;

    const float angle = (c.angle + c.angleVariance * spread()) * DEGREES_TO_RADIANS;
    if (c.mode == ParticleConfig::Mode::GRAVITY) {
        const float speed = c.speed + c.speedVariance * spread();
        p.direction = {std::cos(angle) * speed, std::sin(angle) * speed};
        p.radialAcceleration = c.radialAcceleration + c.radialAccelerationVariance * spread();
        p.tangentialAcceleration =
            c.tangentialAcceleration + c.tangentialAccelerationVariance * spread();
        if (c.rotationIsDirection) {
            // Negated because rotations are clockwise while atan2 counts counterclockwise: a
            // particle flying straight up gets -90.
            p.rotation = -std::atan2(p.direction.y, p.direction.x) / DEGREES_TO_RADIANS;
        }
    } else {
        // Life starts at the maximum radius and ends at the minimum: 100 to 20 over 2 s gives a
        // delta of -40 per second.
        const float startRadius = c.maxRadius + c.maxRadiusVariance * spread();
        const float endRadius = c.minRadius + c.minRadiusVariance * spread();
        p.radius = startRadius;
        p.deltaRadius = (endRadius - startRadius) * inverseLife;
        p.angle = angle;
        // Holds radians per second despite its name, so update() can add it to the angle directly.
        p.degreesPerSecond =
            (c.rotatePerSecond + c.rotatePerSecondVariance * spread()) * DEGREES_TO_RADIANS;
    }
    particles_.push_back(p);
}

void ParticleSimulation::update(float dt, Vec2 origin) {
    // Written as a negation so that a NaN step is turned away along with zero and negative ones.
    if (!(dt > 0.0f)) {
        return;
    }
    if (active_ && emissionRate_ > 0.0f) {
        // The seconds between two births, so 50 particles per second give 0.02.
        const float rate = 1.0f / emissionRate_;
        if (particles_.size() < static_cast<size_t>(totalParticles_)) {
            emitCounter_ += dt;
        }
        // The slack lets sixty steps of 1/60 s add up to a whole second despite rounding.
        const float due = rate * (1.0f - 1e-4f);
        while (particles_.size() < static_cast<size_t>(totalParticles_) && emitCounter_ >= due) {
            emit(origin);
            // Subtracting keeps the remainder: with 0.02 between births, a step of 0.05 emits two
            // and carries 0.01 over.
            emitCounter_ -= rate;
        }
        // A full system does not bank emissions for later.
        if (particles_.size() >= static_cast<size_t>(totalParticles_)) {
            emitCounter_ = std::min(emitCounter_, rate);
        }
        elapsed_ += dt;
        if (config_.duration != ParticleConfig::DURATION_INFINITY && elapsed_ > config_.duration) {
            stop();
        }
    }

    const bool gravity = config_.mode == ParticleConfig::Mode::GRAVITY;
    for (size_t i = 0; i < particles_.size();) {
        Particle& p = particles_[i];
        p.timeToLive -= dt;
        if (p.timeToLive <= 0.0f) {
            // Order among particles does not matter; swap-remove keeps this linear.
            p = particles_.back();
            particles_.pop_back();
            // The index stays put, because the particle just moved into this slot has not been
            // aged yet.
            continue;
        }
        if (gravity) {
            Vec2 radial;
            const float length = std::hypot(p.position.x, p.position.y);
            // A particle exactly on the centre has no outward direction, and dividing by its
            // length would give infinities.
            if (length > 0.0f) {
                radial = p.position * (1.0f / length);
            }
            // Needs the unit vector, so it is taken before radial is scaled on the next line.
            const Vec2 tangential = Vec2(-radial.y, radial.x) * p.tangentialAcceleration;
            radial = radial * p.radialAcceleration;
            // Gravity is read from the configuration on every step, so changing it bends live
            // particles too.
            const Vec2 acceleration =
                radial + tangential + Vec2(config_.gravityX, config_.gravityY);
            p.direction = p.direction + acceleration * dt;
            p.position = p.position + p.direction * dt;
        } else {
            p.angle += p.degreesPerSecond * dt;
            p.radius += p.deltaRadius * dt;
            // Rebuilt from the polar values on each step, replacing the birth position: angle 0
            // and radius 10 give (-10, 0).
            p.position = {-std::cos(p.angle) * p.radius, -std::sin(p.angle) * p.radius};
        }
        p.color.r += p.deltaColor.r * dt;
        p.color.g += p.deltaColor.g * dt;
        p.color.b += p.deltaColor.b * dt;
        p.color.a += p.deltaColor.a * dt;
        // Rounding near the end of a shrinking life could dip below zero, which would turn the
        // quad inside out.
        p.size = std::max(0.0f, p.size + p.deltaSize * dt);
        p.rotation += p.deltaRotation * dt;
        ++i;
    }
}

} // namespace engine
