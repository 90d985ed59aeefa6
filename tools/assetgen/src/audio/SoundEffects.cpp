/*
 * Synthesises the game's sound effects as mono buffers. Each recipe starts from silence of a set
 * length, small generators such as thud, bell and whoosh mix into it at a given time, and finish()
 * fades and normalises the result into a named Sound. Amplitudes inside a recipe are therefore
 * relative to each other, while the level passed to finish() sets the loudness. Generators stop at
 * the end of the buffer, so its length caps the sound. Loops are built longer than needed, closed
 * with closeLoop and left unfaded. Noise seeds are fixed, which keeps the sounds repeatable.
 */
#include "audio/SoundEffects.h"

#include <cmath>

namespace assetgen {

namespace {

// Loudness by role, in dBFS of gated RMS: impacts and pick-ups forward, beds further back.
constexpr double EFFECT_LEVEL = -17;
// For small or frequent sounds, such as clicks, steps and the inventory items.
constexpr double QUIET_LEVEL = -21;
// Used here for the looped sounds.
constexpr double BED_LEVEL = -23;

// The length is final: the generators add to existing samples and do not grow the buffer.
Mono silence(double seconds) {
    return Mono(samples(seconds), 0.f);
}

// A pitched body with a falling pitch: the low part of every knock and thud.
void thud(Mono& out, double start, double freq, double amp, double decay) {
    double phase = 0;
    const std::size_t s0 = samples(start);
    // Seven time constants take the envelope below 0.001. The second test cuts whatever would run
    // past the buffer.
    for (std::size_t i = 0; i < samples(decay * 7) && s0 + i < out.size(); ++i) {
        const double t = static_cast<double>(i) / SAMPLE_RATE;
        // The pitch starts at 2.5 times freq and settles with a 20 ms time constant: 420 Hz begins
        // at 1050 Hz. That quick drop gives the knock its punch.
        const double f = freq * (1 + 1.5 * std::exp(-t / 0.02));
        // Summing the phase keeps the wave continuous while the frequency changes.
        phase += 2 * M_PI * f / SAMPLE_RATE;
        out[s0 + i] += static_cast<float>(amp * std::sin(phase) * adEnvelope(t, 0.002, decay));
    }
}

// Filtered noise under an attack-decay envelope.
void noiseBurst(Mono& out, double start, double attack, double decay, double amp, Biquad filter,
                std::uint32_t seed) {
    NoiseSource noise(seed);
    const std::size_t s0 = samples(start);
    // The filter came in by value, so its history belongs to this burst and the caller's copy
    // stays as it was.
    for (std::size_t i = 0; i < samples(attack + decay * 7) && s0 + i < out.size(); ++i) {
        const double t = static_cast<double>(i) / SAMPLE_RATE;
        out[s0 + i] +=
            static_cast<float>(amp * filter.process(noise.next()) * adEnvelope(t, attack, decay));
    }
}

// An inharmonic struck-metal tone (bell, coin, clink).
void bell(Mono& out, double start, double freq, double amp, double decay) {
    // Each row is a frequency ratio, a level and a decay scale. Higher partials are quieter and
    // die sooner, and the ratios are not whole numbers, which makes it sound like metal.
    static const double partials[][3] = {
        {1, 1, 1}, {2.76, 0.5, 0.6}, {5.4, 0.25, 0.35}, {8.93, 0.12, 0.2}};
    const std::size_t s0 = samples(start);
    for (const auto& p : partials) {
        const double f = freq * p[0];
        // Partials close to half the sample rate are dropped, since above it they would fold back
        // as false tones. At 2349.32 Hz the 8.93 partial would be 20979 Hz, over the 19845 Hz
        // limit; at 1567.98 Hz it is 14002 Hz and stays.
        if (f > SAMPLE_RATE * 0.45) {
            continue;
        }
        for (std::size_t i = 0; i < samples(decay * p[2] * 7) && s0 + i < out.size(); ++i) {
            const double t = static_cast<double>(i) / SAMPLE_RATE;
            out[s0 + i] += static_cast<float>(amp * p[1] * std::sin(2 * M_PI * f * t) *
                                              adEnvelope(t, 0.001, decay * p[2]));
        }
    }
}

// A plucked string (Karplus-Strong), for jingles.
void pluck(Mono& out, double start, double freq, double amp, double length, std::uint32_t seed) {
    // One period of the string in whole samples, so freq must be no higher than the sample rate or
    // the line would be empty.
    const std::size_t period = static_cast<std::size_t>(SAMPLE_RATE / freq);
    std::vector<float> line(period);
    NoiseSource noise(seed);
    // A smoothed excitation gives a rounder string and fewer sharp edges for the codec.
    float previous = 0;
    for (float& v : line) {
        previous = 0.5f * previous + 0.5f * noise.next();
        v = previous;
    }
    const std::size_t s0 = samples(start);
    std::size_t idx = 0;
    for (std::size_t i = 0; i < samples(length) && s0 + i < out.size(); ++i) {
        const float cur = line[idx];
        const float nxt = line[(idx + 1) % period];
        // Averaging with the next sample softens the tone on each trip round the line, and 0.996
        // makes it die away.
        line[idx] = 0.996f * 0.5f * (cur + nxt);
        idx = (idx + 1) % period;
        const double t = static_cast<double>(i) / SAMPLE_RATE;
        // The fade is measured from `length`, not from the buffer's end, so a recipe should leave
        // room for the whole note.
        const double tail = std::min(1.0, (length - t) / 0.05);
        const double attack = std::min(1.0, t / 0.003);
        out[s0 + i] += static_cast<float>(amp * cur * tail * attack);
    }
}

// Band-passed noise whose centre sweeps from f0 to f1: air moving past.
void whoosh(Mono& out, double start, double length, double f0, double f1, double amp,
            std::uint32_t seed) {
    NoiseSource noise(seed);
    Biquad filter = Biquad::bandPass(f0, 1.2);
    const std::size_t s0 = samples(start);
    const std::size_t n = samples(length);
    for (std::size_t i = 0; i < n && s0 + i < out.size(); ++i) {
        const double u = static_cast<double>(i) / static_cast<double>(n);
        // New coefficients every 64 samples, about 1.5 ms, spare a pow and a filter design per
        // sample. retune keeps the filter's history, so the sweep does not click.
        if (i % 64 == 0) {
            // The sweep is even in pitch, not in hertz: from 300 to 1400 Hz it passes about 648 Hz
            // halfway. Both ends must be above zero.
            filter.retune(Biquad::bandPass(f0 * std::pow(f1 / f0, u), 1.2));
        }
        // A squared sine starts and ends at zero with no slope, so the sound swells in and out
        // without an edge.
        const double env = std::sin(M_PI * u) * std::sin(M_PI * u);
        out[s0 + i] += static_cast<float>(amp * env * filter.process(noise.next()));
    }
}

// Seamless wind: noise through a band whose centre wanders with whole cycles per loop.
Mono wind(double seconds, double centre, double gusts, std::uint32_t seed) {
    const std::size_t length = samples(seconds);
    const std::size_t fade = samples(0.5);
    // The extra half second is the tail that closeLoop blends into the start.
    Mono longer(length + fade);
    NoiseSource noise(seed);
    Biquad band = Biquad::bandPass(centre, 0.9);
    Biquad low = Biquad::lowPass(centre * 3);
    for (std::size_t i = 0; i < longer.size(); ++i) {
        // t counts loops, not seconds, so it passes 1 inside the tail.
        const double t = static_cast<double>(i) / static_cast<double>(length);
        // Two and five whole cycles per loop bring the modulation back to the same value at t and
        // t + 1, which lets the tail match the start. The sum stays between 0 and 1.
        const double lfo =
            0.5 + 0.3 * std::sin(2 * M_PI * 2 * t) + 0.2 * std::sin(2 * M_PI * 5 * t + 1);
        if (i % 64 == 0) {
            // The centre wanders from 0.7 to 1.3 times its nominal value: 490 to 910 Hz for a
            // centre of 700.
            band.retune(Biquad::bandPass(centre * (0.7 + 0.6 * lfo), 0.9));
        }
        // Three cycles per loop, whole for the same reason; a gusts value of 0.25 swings the level
        // between 0.75 and 1.25.
        const double gust = 1 + gusts * std::sin(2 * M_PI * 3 * t + 0.5);
        longer[i] =
            static_cast<float>(low.process(band.process(noise.next())) * gust * (0.6 + 0.4 * lfo));
    }
    return closeLoop(longer, length, fade);
}

Mono rumbleLoop() {
    const double seconds = 4;
    const std::size_t length = samples(seconds);
    const std::size_t fade = samples(0.4);
    Mono longer(length + fade);
    NoiseSource noise(77);
    Biquad low = Biquad::lowPass(140, 0.9);
    Biquad grit = Biquad::bandPass(420, 1.5);
    double phase = 0;
    for (std::size_t i = 0; i < longer.size(); ++i) {
        const double t = static_cast<double>(i) / SAMPLE_RATE;
        // u is the position in the loop. The modulators below use whole multiples of it, so they
        // repeat after 4 s.
        const double u = t / seconds;
        // A heavy roll: eight thumps per loop as the boulder's flat faces strike.
        const double roll = 0.55 + 0.45 * std::pow(0.5 + 0.5 * std::cos(2 * M_PI * 8 * u), 6);
        // The pitch sways between 40 and 52 Hz. It averages 46 Hz, so 4 s hold 184 whole cycles
        // and the tone meets itself at the join; a new length or pitch should keep that product
        // whole.
        phase += 2 * M_PI * (46 + 6 * std::sin(2 * M_PI * u)) / SAMPLE_RATE;
        // One noise value feeds both filters, so the rumble and the gravel come from the same
        // source.
        const double n = noise.next();
        const double body = low.process(static_cast<float>(n)) * 3.0 + 0.5 * std::sin(phase);
        const double gravel =
            grit.process(static_cast<float>(n)) * (0.3 + 0.3 * std::sin(2 * M_PI * 13 * u));
        longer[i] = static_cast<float>((body * roll + gravel) * 0.5);
    }
    return closeLoop(longer, length, fade);
}

void step(double at, Mono& out, double weight, std::uint32_t seed) {
    // The seed also picks the pitch, 95, 115 or 135 Hz here and one of four noise bands below, so
    // consecutive seeds give steps that differ.
    thud(out, at, 95 + 20 * (seed % 3), 0.6 * weight, 0.03);
    noiseBurst(out, at, 0.002, 0.035, 0.5 * weight, Biquad::bandPass(1800 + 300 * (seed % 4), 1.0),
               seed);
    // A softer, brighter scuff follows the strike by 10 ms, with its own seed so that the two
    // noises are unrelated.
    noiseBurst(out, at + 0.01, 0.005, 0.05, 0.2 * weight, Biquad::highPass(4500), seed + 99);
}

void creak(Mono& out, double start, double length, double freq, double amp, std::uint32_t seed) {
    NoiseSource noise(seed);
    // A high Q of 12 makes the noise ring close to freq, which gives the creak its pitch.
    Biquad band = Biquad::bandPass(freq, 12);
    const std::size_t s0 = samples(start);
    const std::size_t n = samples(length);
    for (std::size_t i = 0; i < n && s0 + i < out.size(); ++i) {
        const double t = static_cast<double>(i) / SAMPLE_RATE;
        // Stick-slip: quick pulses at a slowly rising rate.
        const double rate = 40 + 60 * t / length;
        // The eighth power turns the sine into short pulses with near silence between them:
        // halfway up, 0.5 becomes about 0.004.
        const double pulse = std::pow(0.5 + 0.5 * std::sin(2 * M_PI * rate * t), 8);
        const double env = std::sin(M_PI * static_cast<double>(i) / static_cast<double>(n));
        out[s0 + i] += static_cast<float>(amp * env * (band.process(noise.next()) * 6 * pulse));
    }
}

// Loops skip the fades because a dip at each end would be heard at the join. Normalising comes
// after the fades, so it measures the sound as it will be stored.
Sound finish(const std::string& name, Mono s, double level, bool loop = false) {
    if (!loop) {
        fadeEdges(s, 0.002, 0.02);
    }
    normalise(s, level);
    return {name, std::move(s)};
}

// D major pitches, for the pick-ups and the life saver.
constexpr double D5 = 587.33, Fs5 = 739.99, A5 = 880.0, D6 = 1174.66, Fs6 = 1479.98, A6 = 1760.0,
                 D7 = 2349.32, G6 = 1567.98, B6 = 1975.53;

} // namespace

// NOLINTNEXTLINE(readability-function-size): one block per sound, read as a list.
std::vector<Sound> makeSoundEffects() {
    std::vector<Sound> out;
    {
        Mono s = silence(0.15);
        thud(s, 0, 420, 0.7, 0.025);
        noiseBurst(s, 0, 0.001, 0.012, 0.6, Biquad::bandPass(2600, 2), 1);
        out.push_back(finish("stone_click", std::move(s), QUIET_LEVEL));
    }
    {
        Mono s = silence(0.7);
        // Two bells a fifth apart, 70 ms between them, with the second ringing longer.
        bell(s, 0, G6, 0.5, 0.18);
        bell(s, 0.07, D7, 0.45, 0.25);
        out.push_back(finish("collectCoin", std::move(s), EFFECT_LEVEL));
    }
    {
        Mono s = silence(1.8);
        const double notes[] = {D6, Fs6, A6, D7};
        // The bells climb in steps of 0.08 s and the plucked chord enters at 0.32 s, exactly where
        // a fifth bell would fall.
        for (int i = 0; i < 4; ++i) {
            bell(s, i * 0.08, notes[i], 0.4, 0.35);
        }
        for (double f : {D5, Fs5, A5}) {
            // Seeds taken from the frequency give each string of the chord its own noise.
            pluck(s, 0.32, f, 0.35, 1.4, static_cast<std::uint32_t>(f));
        }
        noiseBurst(s, 0.3, 0.05, 0.4, 0.12, Biquad::highPass(6500), 5);
        out.push_back(finish("collectTreasure", std::move(s), EFFECT_LEVEL));
    }
    {
        Mono s = silence(0.9);
        // A rising power chord with a heartbeat under it: adrenaline.
        for (double mult : {1.0, 1.5, 2.0}) {
            double phase = 0;
            // This writes without a bounds test, so it must stay shorter than the 0.9 s buffer.
            for (std::size_t i = 0; i < samples(0.6); ++i) {
                const double t = static_cast<double>(i) / SAMPLE_RATE;
                phase += 2 * M_PI * (220 * mult) * (1 + t * 1.2) / SAMPLE_RATE;
                // A sawtooth from -1 to 1: the phase in cycles minus the nearest whole number,
                // doubled.
                const double saw = 2 * (phase / (2 * M_PI) - std::floor(phase / (2 * M_PI) + 0.5));
                s[i] += static_cast<float>(0.18 * saw * adEnvelope(t, 0.05, 0.25));
            }
        }
        thud(s, 0, 60, 0.9, 0.08);
        thud(s, 0.22, 60, 0.7, 0.08);
        bell(s, 0.45, B6, 0.3, 0.2);
        out.push_back(finish("collectStaminaStrength", std::move(s), EFFECT_LEVEL));
    }
    {
        Mono s = silence(0.8);
        // The creak ends at 0.14 s, just as the knock lands, and the rush of air follows 40 ms
        // later.
        creak(s, 0, 0.14, 640, 0.5, 8);
        thud(s, 0.14, 85, 1.0, 0.09);
        noiseBurst(s, 0.14, 0.001, 0.05, 0.7, Biquad::bandPass(1200, 3), 9);
        whoosh(s, 0.18, 0.5, 300, 1400, 0.7, 10);
        out.push_back(finish("catapult", std::move(s), EFFECT_LEVEL));
    }
    // The true flag matters here and below, because wind() has already joined the ends.
    out.push_back(finish("bigAir1", wind(4.0, 700, 0.25, 11), BED_LEVEL, true));
    out.push_back(finish("bigAir2", wind(3.5, 1100, 0.45, 12), BED_LEVEL, true));
    {
        Mono s = silence(0.4);
        thud(s, 0, 120, 0.4, 0.03);
        whoosh(s, 0.02, 0.3, 300, 1600, 0.9, 13);
        out.push_back(finish("jump", std::move(s), QUIET_LEVEL));
    }
    {
        Mono s = silence(1.3);
        whoosh(s, 0, 1.1, 200, 2600, 1.0, 14);
        double phase = 0;
        for (std::size_t i = 0; i < samples(0.8); ++i) {
            const double t = static_cast<double>(i) / SAMPLE_RATE;
            // The tone glides up from 400 Hz to 1120 Hz over its 0.8 s.
            phase += 2 * M_PI * (400 + 900 * t) / SAMPLE_RATE;
            s[i] += static_cast<float>(0.12 * std::sin(phase) * adEnvelope(t, 0.1, 0.3));
        }
        out.push_back(finish("sprint", std::move(s), EFFECT_LEVEL));
    }
    {
        Mono s = silence(3.0);
        // Ten steps 0.3 s apart fill the 3 s exactly, so playing it again keeps the pace. Every
        // other step is lighter, like a left and a right foot.
        for (int i = 0; i < 10; ++i) {
            step(0.02 + i * 0.3, s, i % 2 ? 0.85 : 1.0, static_cast<std::uint32_t>(20 + i));
        }
        out.push_back(finish("footsteps", std::move(s), QUIET_LEVEL));
    }
    {
        Mono s = silence(1.4);
        // Two generators, so the crackle does not follow the peaks of the hiss that it multiplies.
        NoiseSource noise(30), grain(31);
        Biquad band = Biquad::bandPass(900, 0.8);
        Biquad low = Biquad::lowPass(3000);
        for (std::size_t i = 0; i < s.size(); ++i) {
            const double t = static_cast<double>(i) / SAMPLE_RATE;
            // Rises over 50 ms and falls over the last half second. The 1.4 has to match the
            // buffer length above.
            const double env = std::min(1.0, t / 0.05) * std::min(1.0, (1.4 - t) / 0.5);
            // About 1.5% of the samples pass this threshold and are tripled, which sounds like
            // scattered grit.
            const double crackle = std::abs(grain.next()) > 0.985 ? 3.0 : 1.0;
            s[i] = static_cast<float>(env * low.process(band.process(noise.next())) * crackle);
        }
        out.push_back(finish("slide", std::move(s), EFFECT_LEVEL));
    }
    {
        Mono s = silence(0.4);
        thud(s, 0, 70, 1.0, 0.07);
        noiseBurst(s, 0, 0.002, 0.06, 0.5, Biquad::lowPass(1500), 40);
        out.push_back(finish("landFromJump", std::move(s), EFFECT_LEVEL));
    }
    {
        Mono s = silence(1.0);
        thud(s, 0, 70, 1.0, 0.07);
        for (int i = 0; i < 4; ++i) {
            // Four softer knocks from 0.18 s to 0.57 s, dropping from 0.45 to 0.21, for a body
            // rolling on after the landing.
            thud(s, 0.18 + i * 0.13, 90, 0.45 - i * 0.08, 0.04);
        }
        noiseBurst(s, 0.05, 0.1, 0.25, 0.35, Biquad::bandPass(2000, 0.7), 41);
        out.push_back(finish("landAndRoll", std::move(s), EFFECT_LEVEL));
    }
    {
        Mono s = silence(1.5);
        const double scale[] = {D5, 659.26, Fs5, 783.99, A5, 987.77, 1108.73, D6};
        for (int i = 0; i < 8; ++i) {
            pluck(s, i * 0.06, scale[i], 0.35, 1.0, static_cast<std::uint32_t>(50 + i));
        }
        // An octave above the last string of the scale, placed 80 ms after that string is plucked.
        bell(s, 0.5, D7, 0.35, 0.4);
        out.push_back(finish("lifeSaver", std::move(s), EFFECT_LEVEL));
    }
    out.push_back(finish("stoneClose", rumbleLoop(), BED_LEVEL, true));
    {
        Mono s = silence(2.4);
        thud(s, 0, 48, 1.0, 0.25);
        noiseBurst(s, 0, 0.003, 0.3, 0.8, Biquad::lowPass(2500), 60);
        for (int i = 0; i < 9; ++i) {
            // The i % 3 term makes the spacing uneven: the first pieces fall at 20, 103, 186 and
            // 230 ms.
            const double at = 0.02 + i * 0.07 + (i % 3) * 0.013;
            noiseBurst(s, at, 0.001, 0.03, 0.4, Biquad::bandPass(600 + 250 * i, 2.5),
                       static_cast<std::uint32_t>(61 + i));
        }
        Mono tail = rumbleLoop();
        // The 4 s rumble is longer than this buffer, so the smaller size ends the loop. The decay
        // leaves about 3% of it by 2.4 s.
        for (std::size_t i = 0; i < s.size() && i < tail.size(); ++i) {
            const double t = static_cast<double>(i) / SAMPLE_RATE;
            s[i] += tail[i] * static_cast<float>(0.6 * std::exp(-t / 0.8));
        }
        out.push_back(finish("stoneTakesOver", std::move(s), EFFECT_LEVEL));
    }
    {
        Mono s = silence(3.0);
        // A falling lyre line in D minor.
        const double line[] = {A5, 698.46, 659.26, D5, 440.0, 293.66};
        for (int i = 0; i < 6; ++i) {
            pluck(s, i * 0.28, line[i], 0.5, 1.4, static_cast<std::uint32_t>(70 + i));
        }
        // Two low notes close the line on its next 0.28 s step. They end at 2.98 s, just inside
        // the buffer.
        pluck(s, 1.68, 146.83, 0.5, 1.3, 80);
        pluck(s, 1.68, 220.0, 0.3, 1.3, 81);
        out.push_back(finish("gameOver", std::move(s), EFFECT_LEVEL));
    }
    {
        Mono s = silence(1.6);
        // Eight hits a second. The accent alternates every two hits and the tone changes every
        // three, so the pattern takes six hits to repeat.
        for (int i = 0; i < 12; ++i) {
            noiseBurst(s, i * 0.125, 0.001, 0.03, i % 2 ? 0.5 : 0.8,
                       Biquad::bandPass(700 + 80 * (i % 3), 3), static_cast<std::uint32_t>(90 + i));
            thud(s, i * 0.125, 140, 0.3, 0.02);
        }
        creak(s, 0.3, 0.5, 520, 0.35, 99);
        out.push_back(finish("horse_ride", std::move(s), EFFECT_LEVEL));
    }
    {
        Mono s = silence(1.3);
        for (int i = 0; i < 3; ++i) {
            noiseBurst(s, i * 0.12, 0.005, 0.04, 0.8, Biquad::bandPass(500, 0.8),
                       static_cast<std::uint32_t>(110 + i));
        }
        // The whoosh starts before the third flap at 0.24 s, so the cloth seems to catch the air.
        whoosh(s, 0.2, 1.0, 250, 900, 0.8, 115);
        out.push_back(finish("glider", std::move(s), EFFECT_LEVEL));
    }
    for (int v = 1; v <= 7; ++v) {
        // Equip: a clink of metal, a rustle of leather, a buckle; each variant its own mix.
        Mono s = silence(0.6);
        const auto seed = static_cast<std::uint32_t>(200 + v * 7);
        noiseBurst(s, 0, 0.01, 0.06, 0.4, Biquad::bandPass(1400 + v * 150, 1.2), seed);
        // Higher variants ring later, higher and longer: from 2060 Hz at 50 ms to 3620 Hz at 110
        // ms, still ahead of the second clink at 120 ms.
        bell(s, 0.04 + 0.01 * v, 1800 + 260 * v, 0.35, 0.08 + 0.01 * v);
        // Odd variants get a second clink, so neighbours differ in rhythm as well as pitch.
        if (v % 2) {
            bell(s, 0.12, 2600 + 120 * v, 0.25, 0.06);
        }
        thud(s, 0.03, 220 + 20 * v, 0.3, 0.02);
        // Pads the number to two digits, giving inventory01 to inventory07.
        out.push_back(finish((v < 10 ? "inventory0" : "inventory") + std::to_string(v),
                             std::move(s), QUIET_LEVEL));
    }
    return out;
}

} // namespace assetgen
