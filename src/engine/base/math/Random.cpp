#include "engine/base/math/Random.h"

#include <cmath>
#include <utility>

namespace engine {

std::mt19937& Random::engine() {
    static std::mt19937 shared{std::random_device{}()};
    return shared;
}

void Random::seed(uint32_t value) {
    engine().seed(value);
}

uint32_t Random::next(std::mt19937& source) {
    // mt19937 yields exactly 32 bits; the cast only narrows the result type.
    return static_cast<uint32_t>(source());
}

float Random::real01FromDraw(uint32_t draw) {
    // The product is exact in double; only the final rounding to float can reach 1.
    const float value = static_cast<float>(static_cast<double>(draw) * 0x1p-32);
    return value < 1.0f ? value : std::nextafter(1.0f, 0.0f);
}

int Random::intRange(std::mt19937& source, int lo, int hi) {
    if (lo > hi) {
        std::swap(lo, hi);
    }
    const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(hi) - lo) + 1;
    uint32_t draw = next(source);
    if (span == (uint64_t{1} << 32)) {
        return static_cast<int>(static_cast<int64_t>(lo) + draw);
    }
    // Draws at or above the largest multiple of span would favour the low results.
    const uint64_t limit = (uint64_t{1} << 32) - (uint64_t{1} << 32) % span;
    while (draw >= limit) {
        draw = next(source);
    }
    return static_cast<int>(static_cast<int64_t>(lo) + static_cast<int64_t>(draw % span));
}

float Random::realRange(std::mt19937& source, float lo, float hi) {
    return lo + real01(source) * (hi - lo);
}

} // namespace engine
