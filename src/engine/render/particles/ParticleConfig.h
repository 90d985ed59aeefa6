#pragma once

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

namespace engine {

/// Everything a particle file describes, as plain values (units of the emitting node, degrees,
/// seconds, colours 0..1). Defaults are those of an absent key.
struct ParticleConfig {
    enum class Mode { GRAVITY = 0, RADIUS = 1 };

    struct Color {
        float r = 0.0f;
        float g = 0.0f;
        float b = 0.0f;
        float a = 0.0f;
    };

    /// Marks a finish size (or end spin) that equals the start one.
    static constexpr float START_SIZE_EQUAL_TO_END_SIZE = -1.0f;
    static constexpr float DURATION_INFINITY = -1.0f;

    int maxParticles = 0;
    float duration = DURATION_INFINITY;
    Mode mode = Mode::GRAVITY;
    float angle = 0.0f;
    float angleVariance = 0.0f;
    float life = 0.0f;
    float lifeVariance = 0.0f;

    Color startColor;
    Color startColorVariance;
    Color finishColor;
    Color finishColorVariance;

    float startSize = 0.0f;
    float startSizeVariance = 0.0f;
    float finishSize = START_SIZE_EQUAL_TO_END_SIZE;
    float finishSizeVariance = 0.0f;

    float sourcePositionX = 0.0f;
    float sourcePositionY = 0.0f;
    float positionVarianceX = 0.0f;
    float positionVarianceY = 0.0f;

    float rotationStart = 0.0f;
    float rotationStartVariance = 0.0f;
    float rotationEnd = 0.0f;
    float rotationEndVariance = 0.0f;

    /// GL blend factors (GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA by default).
    uint32_t blendSource = 0x0302;
    uint32_t blendDestination = 0x0303;

    // Gravity mode.
    float gravityX = 0.0f;
    float gravityY = 0.0f;
    float speed = 0.0f;
    float speedVariance = 0.0f;
    float radialAcceleration = 0.0f;
    float radialAccelerationVariance = 0.0f;
    float tangentialAcceleration = 0.0f;
    float tangentialAccelerationVariance = 0.0f;
    bool rotationIsDirection = false;

    // Radius mode.
    float maxRadius = 0.0f;
    float maxRadiusVariance = 0.0f;
    float minRadius = 0.0f;
    float minRadiusVariance = 0.0f;
    float rotatePerSecond = 0.0f;
    float rotatePerSecondVariance = 0.0f;

    /// The texture named by the file, and the picture bytes embedded in it (decoded from
    /// base64 and inflated; empty when the file has none).
    std::string textureFileName;
    std::vector<uint8_t> textureImageData;

    /// Particles emitted per second: maxParticles / life. Without a positive life, particles
    /// live only their variance draw (clamped at zero); other players then refill the pool as
    /// fast as particles die, which an infinite rate does. 0 when no particle could live.
    float emissionRate() const {
        if (life > 0.0f) {
            return static_cast<float>(maxParticles) / life;
        }
        return life + std::fabs(lifeVariance) > 0.0f ? std::numeric_limits<float>::infinity()
                                                     : 0.0f;
    }
};

} // namespace engine
