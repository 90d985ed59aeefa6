/*
 * Provides the filters, the reverb and the finishing steps for sampled sound. The Biquad factories
 * turn a frequency and a q into normalised coefficients. Reverb::process takes one mono sample at
 * a time and sends it through parallel combs and then serial all-passes for each side, so its
 * buffers carry state from call to call. The finishing functions work on whole buffers: normalise
 * measures with gatedRms and applies gain through limit, while fadeEdges and closeLoop treat the
 * ends.
 */
#include "audio/Dsp.h"

#include <algorithm>

namespace assetgen {

Biquad Biquad::make(double b0, double b1, double b2, double a0, double a1, double a2) {
    Biquad b;
    // Dividing by a0 scales the leading feedback coefficient to 1, so it need not be stored; a0
    // must not be zero.
    b.b0_ = b0 / a0;
    b.b1_ = b1 / a0;
    b.b2_ = b2 / a0;
    b.a1_ = a1 / a0;
    b.a2_ = a2 / a0;
    return b;
}

Biquad Biquad::lowPass(double freq, double q) {
    // The clamp keeps the frequency below half the sample rate, so w stays under pi and sin(w)
    // positive. q must not be zero.
    const double w = 2 * M_PI * std::min(freq, SAMPLE_RATE * 0.45) / SAMPLE_RATE;
    const double alpha = std::sin(w) / (2 * q), c = std::cos(w);
    return make((1 - c) / 2, 1 - c, (1 - c) / 2, 1 + alpha, -2 * c, 1 - alpha);
}

Biquad Biquad::highPass(double freq, double q) {
    const double w = 2 * M_PI * std::min(freq, SAMPLE_RATE * 0.45) / SAMPLE_RATE;
    const double alpha = std::sin(w) / (2 * q), c = std::cos(w);
    return make((1 + c) / 2, -(1 + c), (1 + c) / 2, 1 + alpha, -2 * c, 1 - alpha);
}

Biquad Biquad::bandPass(double freq, double q) {
    const double w = 2 * M_PI * std::min(freq, SAMPLE_RATE * 0.45) / SAMPLE_RATE;
    const double alpha = std::sin(w) / (2 * q), c = std::cos(w);
    return make(alpha, 0, -alpha, 1 + alpha, -2 * c, 1 - alpha);
}

Biquad Biquad::peak(double freq, double q, double gainDb) {
    // The divisor is 40 because a acts twice, in numerator and denominator: 6 dB gives a = 1.41
    // and a gain of a * a, about 2, at the centre. At 0 dB both sides are equal and the signal
    // passes unchanged.
    const double a = std::pow(10.0, gainDb / 40);
    const double w = 2 * M_PI * std::min(freq, SAMPLE_RATE * 0.45) / SAMPLE_RATE;
    const double alpha = std::sin(w) / (2 * q), c = std::cos(w);
    return make(1 + alpha * a, -2 * c, 1 - alpha * a, 1 + alpha / a, -2 * c, 1 - alpha / a);
}

// A roomSize of 0 to 1 gives a feedback of 0.7 to 0.98; it has to stay below 1 for the tail to die
// away.
Reverb::Reverb(double roomSize, double damping, int stereoSpread)
    : feedback_(static_cast<float>(0.7 + 0.28 * roomSize)), damping_(static_cast<float>(damping)) {
    // Mutually prime delay lengths (in samples at 44.1 kHz), the right side a little longer.
    const int combLengths[4] = {1116, 1188, 1277, 1356};
    const int passLengths[2] = {556, 441};
    for (int side = 0; side < 2; ++side) {
        for (int i = 0; i < 4; ++i) {
            const int length = combLengths[i] + side * stereoSpread;
            combs_[side][i].buffer.assign(static_cast<std::size_t>(length), 0.f);
        }
        for (int i = 0; i < 2; ++i) {
            const int length = passLengths[i] + side * stereoSpread;
            passes_[side][i].buffer.assign(static_cast<std::size_t>(length), 0.f);
        }
    }
}

float Reverb::comb(Comb& c, float in) {
    const float out = c.buffer[c.index];
    // The feedback passes through a one-pole low-pass, so high frequencies fade faster as damping
    // nears 1.
    c.store = out * (1 - damping_) + c.store * damping_;
    c.buffer[c.index] = in + c.store * feedback_;
    c.index = (c.index + 1) % c.buffer.size();
    return out;
}

float Reverb::allPass(AllPass& a, float in) {
    const float delayed = a.buffer[a.index];
    // A single 1 comes out as -1 at once, then as 1, 0.5, 0.25 and so on, one buffer length apart.
    const float out = -in + delayed;
    a.buffer[a.index] = in + delayed * 0.5f;
    a.index = (a.index + 1) % a.buffer.size();
    return out;
}

void Reverb::process(float in, float& left, float& right) {
    float out[2];
    for (int side = 0; side < 2; ++side) {
        float sum = 0;
        for (auto& c : combs_[side]) {
            // A quarter of the input per comb keeps the sum of four in range. The dry input is not
            // mixed into the output.
            sum += comb(c, in * 0.25f);
        }
        for (auto& a : passes_[side]) {
            sum = allPass(a, sum);
        }
        out[side] = sum;
    }
    left = out[0];
    right = out[1];
}

double gatedRms(const Mono& s) {
    const std::size_t block = samples(0.05);
    double sum = 0;
    std::size_t counted = 0;
    for (std::size_t start = 0; start < s.size(); start += block) {
        const std::size_t end = std::min(s.size(), start + block);
        double e = 0;
        for (std::size_t i = start; i < end; ++i) {
            e += static_cast<double>(s[i]) * s[i];
        }
        const double rms = std::sqrt(e / static_cast<double>(end - start));
        // Blocks at or below -50 dB, about 0.0032, are skipped, so pauses do not lower the result.
        // Silent or empty input returns 0.
        if (rms > std::pow(10.0, -50.0 / 20)) {
            sum += e;
            counted += end - start;
        }
    }
    return counted ? std::sqrt(sum / static_cast<double>(counted)) : 0;
}

namespace {

// Smooth limiting above a knee, so loud transients do not clip.
float limit(float x) {
    const float knee = 0.7f, ceiling = 0.89f;
    const float a = std::abs(x);
    if (a <= knee) {
        return x;
    }
    // The curve joins the knee with slope 1 and flattens toward the ceiling: an input of 1.0 gives
    // 0.7 + 0.19 * tanh(1.58), about 0.87.
    const float over = (a - knee) / (ceiling - knee);
    const float shaped = knee + (ceiling - knee) * std::tanh(over);
    return x < 0 ? -shaped : shaped;
}

} // namespace

void normalise(Mono& s, double targetDb) {
    const double rms = gatedRms(s);
    if (rms <= 0) {
        return;
    }
    // For a target of -20 dB and a measured 0.05, the gain is 0.1 / 0.05 = 2. Limiting afterwards
    // can leave the level slightly below the target.
    const float gain = static_cast<float>(std::pow(10.0, targetDb / 20) / rms);
    for (float& v : s) {
        v = limit(v * gain);
    }
}

void normalise(Stereo& s, double targetDb) {
    Mono mid(s.frames());
    for (std::size_t i = 0; i < s.frames(); ++i) {
        mid[i] = 0.5f * (s.left[i] + s.right[i]);
    }
    const double rms = gatedRms(mid);
    if (rms <= 0) {
        return;
    }
    // One gain for both channels preserves the stereo balance.
    const float gain = static_cast<float>(std::pow(10.0, targetDb / 20) / rms);
    for (std::size_t i = 0; i < s.frames(); ++i) {
        s.left[i] = limit(s.left[i] * gain);
        s.right[i] = limit(s.right[i] * gain);
    }
}

void fadeEdges(Mono& s, double in, double out) {
    // Clamped to the buffer; in a short sound the two fades may overlap and multiply.
    const std::size_t a = std::min(s.size(), samples(in));
    const std::size_t b = std::min(s.size(), samples(out));
    for (std::size_t i = 0; i < a; ++i) {
        s[i] *= static_cast<float>(i) / static_cast<float>(a);
    }
    for (std::size_t i = 0; i < b; ++i) {
        s[s.size() - 1 - i] *= static_cast<float>(i) / static_cast<float>(b);
    }
}

Mono closeLoop(const Mono& longer, std::size_t length, std::size_t fade) {
    // longer must hold at least length samples, and fade must not exceed length.
    Mono out(longer.begin(), longer.begin() + static_cast<std::ptrdiff_t>(length));
    for (std::size_t i = 0; i < fade && length + i < longer.size(); ++i) {
        // Equal-power cross-fade of the overhang into the opening.
        const double t = static_cast<double>(i) / static_cast<double>(fade);
        const float in = static_cast<float>(std::sin(t * M_PI / 2));
        const float over = static_cast<float>(std::cos(t * M_PI / 2));
        // At i = 0 this is longer[length], the sample that followed the loop's last one, so the
        // jump back to the start is seamless.
        out[i] = out[i] * in + longer[length + i] * over;
    }
    return out;
}

} // namespace assetgen
