#pragma once

#include <cmath>
#include <cstdint>
#include <vector>

namespace assetgen {

constexpr int SAMPLE_RATE = 44100;

/// Mono samples, nominally in [-1, 1].
using Mono = std::vector<float>;

/// Interleaved stereo: left and right per frame.
struct Stereo {
    Mono left, right;
    explicit Stereo(std::size_t frames = 0) : left(frames, 0.f), right(frames, 0.f) {}
    std::size_t frames() const { return left.size(); }
};

/// A second-order filter section (RBJ cookbook forms).
class Biquad {
public:
    static Biquad lowPass(double freq, double q = 0.707);
    static Biquad highPass(double freq, double q = 0.707);
    static Biquad bandPass(double freq, double q);
    static Biquad peak(double freq, double q, double gainDb);

    float process(float x) {
        const double y = b0_ * x + b1_ * x1_ + b2_ * x2_ - a1_ * y1_ - a2_ * y2_;
        x2_ = x1_;
        x1_ = x;
        y2_ = y1_;
        y1_ = y;
        return static_cast<float>(y);
    }
    /// Changes the coefficients and keeps the state, for sweeps.
    void retune(const Biquad& other) {
        b0_ = other.b0_, b1_ = other.b1_, b2_ = other.b2_, a1_ = other.a1_, a2_ = other.a2_;
    }

private:
    static Biquad make(double b0, double b1, double b2, double a0, double a1, double a2);
    double b0_ = 1, b1_ = 0, b2_ = 0, a1_ = 0, a2_ = 0;
    double x1_ = 0, x2_ = 0, y1_ = 0, y2_ = 0;
};

/// White noise from a fixed generator, so every sound is reproducible.
class NoiseSource {
public:
    explicit NoiseSource(std::uint32_t seed) : state_(seed * 2654435761u + 1u) {}
    float next() {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        return static_cast<float>(state_) / 2147483648.0f - 1.0f;
    }

private:
    std::uint32_t state_;
};

/// A small Schroeder reverb: four combs in parallel and two all-passes in series.
class Reverb {
public:
    Reverb(double roomSize, double damping, int stereoSpread);
    /// Wet output for one input sample, as left and right.
    void process(float in, float& left, float& right);

private:
    struct Comb {
        std::vector<float> buffer;
        std::size_t index = 0;
        float store = 0;
    };
    struct AllPass {
        std::vector<float> buffer;
        std::size_t index = 0;
    };
    float comb(Comb& c, float in);
    float allPass(AllPass& a, float in);
    Comb combs_[2][4];
    AllPass passes_[2][2];
    float feedback_, damping_;
};

/// Seconds to samples.
inline std::size_t samples(double seconds) {
    return static_cast<std::size_t>(seconds * SAMPLE_RATE + 0.5);
}

/// Attack-decay envelope: linear rise over `attack`, then exponential fall with time constant
/// `decay` (seconds).
inline float adEnvelope(double t, double attack, double decay) {
    if (t < 0) {
        return 0;
    }
    if (t < attack) {
        return static_cast<float>(t / attack);
    }
    return static_cast<float>(std::exp(-(t - attack) / decay));
}

/// Root-mean-square level of the parts louder than -50 dB (a simple gated loudness).
double gatedRms(const Mono& samples);
/// Scales to a gated RMS of `targetDb` dBFS, then limits peaks softly to about -1 dBFS.
void normalise(Mono& samples, double targetDb);
void normalise(Stereo& samples, double targetDb);
/// Fades the first and last `seconds` (for one-shot sounds; never for loops).
void fadeEdges(Mono& samples, double in, double out);
/// Makes a loop seamless: the tail past `length` is cross-faded into the start.
Mono closeLoop(const Mono& longer, std::size_t length, std::size_t fade);

} // namespace assetgen
