/*
 * Computes repeatable noise by hashing lattice corners and blending between them. at mixes the
 * four corner values around a point, and fractal adds finer, weaker layers, each with its own
 * seed. Nothing is stored between calls, so equal seeds, periods and positions give equal values.
 */
#include "core/Noise.h"

#include <cmath>

namespace assetgen {

TileableNoise::TileableNoise(std::uint32_t seed, int period) : seed_(seed), period_(period) {}

double TileableNoise::lattice(int x, int y, int period) const {
    // The second modulo brings negative cells into range: with a period of 4, -1 becomes 3.
    x = ((x % period) + period) % period;
    y = ((y % period) + period) % period;
    std::uint32_t h = seed_ ^ (static_cast<std::uint32_t>(x) * 374761393u) ^
                      (static_cast<std::uint32_t>(y) * 668265263u) ^
                      (static_cast<std::uint32_t>(period) * 2246822519u);
    h = (h ^ (h >> 13)) * 1274126177u;
    h ^= h >> 16;
    return static_cast<double>(h & 0xFFFFFF) / 16777215.0;
}

double TileableNoise::at(double x, double y) const {
    const double fx = std::floor(x);
    const double fy = std::floor(y);
    const int ix = static_cast<int>(fx);
    const int iy = static_cast<int>(fy);
    double tx = x - fx;
    double ty = y - fy;
    // This curve is flat at 0 and 1, so the slope does not jump at cell borders.
    tx = tx * tx * (3 - 2 * tx);
    ty = ty * ty * (3 - 2 * ty);
    const double a = lattice(ix, iy, period_);
    const double b = lattice(ix + 1, iy, period_);
    const double c = lattice(ix, iy + 1, period_);
    const double d = lattice(ix + 1, iy + 1, period_);
    return (a + (b - a) * tx) + ((c + (d - c) * tx) - (a + (b - a) * tx)) * ty;
}

double TileableNoise::fractal(double x, double y, int octaves) const {
    double sum = 0;
    double weight = 1;
    double total = 0;
    double scale = 1;
    for (int i = 0; i < octaves; ++i) {
        // Each octave keeps an integer multiple of the period, so it still tiles.
        TileableNoise layer(seed_ + static_cast<std::uint32_t>(i) * 7919u,
                            period_ * static_cast<int>(scale));
        // Position and period grow together: a period of 4 becomes 8 in the second layer, which
        // still repeats every 4 units of x.
        sum += layer.at(x * scale, y * scale) * weight;
        total += weight;
        weight *= 0.5;
        scale *= 2;
    }
    // Dividing by the weights, 1.75 for three octaves, keeps the result in [0, 1]; octaves must be
    // at least 1.
    return sum / total;
}

} // namespace assetgen
