#pragma once

#include <cstdint>

namespace assetgen {

/// Smooth value noise on a lattice that repeats every `period` cells in x and y, so that a
/// texture built from it tiles without a seam.
class TileableNoise {
public:
    TileableNoise(std::uint32_t seed, int period);

    /// Noise in [0, 1] at a lattice position.
    double at(double x, double y) const;
    /// Sum of `octaves` layers, each twice as fine and half as strong; in [0, 1].
    double fractal(double x, double y, int octaves) const;

private:
    double lattice(int x, int y, int period) const;
    std::uint32_t seed_;
    int period_;
};

} // namespace assetgen
