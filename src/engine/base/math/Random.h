#pragma once

#include <cstdint>
#include <random>

namespace engine {

/// The shared 32-bit Mersenne Twister and the reproducible ways of drawing from it.
///
/// Main thread only: the shared engine has no lock. A thread that needs random numbers (the
/// segment producer) keeps its own std::mt19937 and uses the overloads that take one, which map
/// draws exactly as the shared ones do, so results are the same with any standard library.
class Random {
public:
    /// The shared engine. Seeded from std::random_device on first use unless seed() ran first.
    static std::mt19937& engine();

    /// Reseeds the shared engine (--seed N).
    static void seed(uint32_t value);

    /// One 32-bit draw.
    static uint32_t next() { return next(engine()); }
    static uint32_t next(std::mt19937& source);

    /// Uniform in [0, 1): exactly one draw times 2^-32, rounded to float. The few draws that
    /// would round up to 1 give the largest float below 1 instead.
    static float real01() { return real01(engine()); }
    static float real01(std::mt19937& source) { return real01FromDraw(next(source)); }
    static float real01FromDraw(uint32_t draw);

    /// Uniform over lo..hi inclusive, without bias (rejection of the incomplete top range, then
    /// modulo); uses one draw, rarely more. Reversed bounds are swapped.
    static int intRange(int lo, int hi) { return intRange(engine(), lo, hi); }
    static int intRange(std::mt19937& source, int lo, int hi);

    /// lo + real01() * (hi - lo): one draw, from lo up to (rounding aside) hi.
    static float realRange(float lo, float hi) { return realRange(engine(), lo, hi); }
    static float realRange(std::mt19937& source, float lo, float hi);
};

} // namespace engine
