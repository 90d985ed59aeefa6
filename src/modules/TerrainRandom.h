#pragma once

#include <random>

#include "engine/base/math/Random.h"

namespace copperleaf::modules {

/// The generator's two kinds of draw from the producer's engine.
class TerrainRandom {
public:
    /// A uniform float in [a, a + w): one draw.
    static float uniform(std::mt19937& random, float a, float w) {
        return a + engine::Random::real01(random) * w;
    }

    /// A uniform float in [0, 1): one draw.
    static float unit(std::mt19937& random) { return engine::Random::real01(random); }
};

} // namespace copperleaf::modules
