/*
 * Renders looping stereo music from a table of styles, synthesising the instruments sample by
 * sample. makeMusicTrack picks a style, and render walks its bars of four beats, turning chords
 * into bass, arpeggio, flute, pad and drum notes. The instrument functions add into one LoopBus,
 * which folds positions past the end back to the start and keeps a mono reverb send beside the dry
 * mix. After the last bar the send runs through the reverb and the sum is normalised. Melody
 * choices draw from one Rng seeded by the style, so the order of the draws is part of the tune.
 */
#include "audio/Music.h"

#include <array>
#include <cmath>

#include "core/Rng.h"

namespace assetgen {

namespace {

// Equal temperament around note 69 at 440 Hz: twelve notes double the frequency, so 50 gives about
// 146.8 Hz.
double midiToHz(double note) {
    return 440.0 * std::pow(2.0, (note - 69) / 12);
}

// Intervals are semitones above the root. A triad leaves its last slot at -1, which padChord and
// nearestChordTone skip and the lyre replaces with the root an octave up.
struct Chord {
    int root;                 // MIDI note of the root in the bass octave
    std::array<int, 4> tones; // intervals; a negative one is unused
};

const Chord Dm{50, {0, 3, 7, -1}};
const Chord C{48, {0, 4, 7, -1}};
const Chord Bb{46, {0, 4, 7, -1}};
const Chord F{41, {0, 4, 7, -1}};
const Chord Gm{43, {0, 3, 7, -1}};
const Chord A7{45, {0, 4, 7, 10}};

// styles() fills this by position, so the field order matters. Chords times repeats gives the
// bars: 8 chords played twice at 72 bpm make 64 beats, about 53.3 s.
struct Style {
    std::string name;
    double bpm;
    std::vector<Chord> progression; // one chord per bar
    int repeats;                    // times the progression is played
    int arpeggioPerBeat;            // lyre notes per beat
    int melodyPerBeat;              // flute rhythm: notes per beat at most
    double melodyDensity;           // chance of a note on each slot
    int drums;                      // 0 none, 1 frame drum, 2 with shaker, 3 driving
    double pad;                     // pad level
    std::uint64_t seed;
};

/// Circular stereo mix bus: writes past the end wrap to the start.
class LoopBus {
public:
    // The frame count must not be zero, because add() takes positions modulo it.
    explicit LoopBus(std::size_t frames) : dry(frames), send(frames, 0.f) {}
    void add(std::size_t at, float v, float pan, float reverb) {
        const std::size_t i = at % dry.frames();
        // Equal-power panning: -1 is hard left, 0 gives both sides about 0.707, and 1 is hard
        // right, so loudness holds as a note moves across.
        const float l = std::cos((pan + 1) * static_cast<float>(M_PI) / 4);
        const float r = std::sin((pan + 1) * static_cast<float>(M_PI) / 4);
        dry.left[i] += v * l;
        dry.right[i] += v * r;
        // The send takes the value before panning, so a note's reverb level does not depend on its
        // position.
        send[i] += v * reverb;
    }
    Stereo dry;
    Mono send;
};

void pluck(LoopBus& bus, std::size_t at, double freq, double amp, double seconds, float pan,
           std::uint32_t seed, double brightness) {
    // The string is a delay line one period long. Whole samples make the pitch coarser for high
    // notes; at least two are needed so that a sample has a neighbour to average with.
    const std::size_t period =
        std::max<std::size_t>(2, static_cast<std::size_t>(SAMPLE_RATE / freq));
    std::vector<float> line(period);
    NoiseSource noise(seed);
    // A softened excitation: less noise for a rounder string.
    float prev = 0;
    for (float& v : line) {
        prev = static_cast<float>(prev * (1 - brightness) + noise.next() * brightness);
        v = prev;
    }
    std::size_t idx = 0;
    // Loss per trip round the line, with the 0.5 of the average folded in: a factor of 0.998 up to
    // 200 Hz and 0.995 at 400 Hz.
    const float loss = static_cast<float>(0.5 * (0.992 + 0.006 * std::min(1.0, 200 / freq)));
    const std::size_t n = samples(seconds);
    for (std::size_t i = 0; i < n; ++i) {
        const float cur = line[idx];
        // Averaging neighbours is a gentle low-pass, so the bright noise dulls and fades as it
        // circulates, as a real string does.
        line[idx] = loss * (cur + line[(idx + 1) % period]);
        idx = (idx + 1) % period;
        // The last 80 ms ramp down and the first 3 ms ramp up, so a note cut at its length does
        // not click.
        const double tail = std::min(1.0, static_cast<double>(n - i) / samples(0.08));
        const double attack = std::min(1.0, static_cast<double>(i) / samples(0.003));
        bus.add(at + i, static_cast<float>(amp * cur * tail * attack), pan, 0.35f);
    }
}

void flute(LoopBus& bus, std::size_t at, double freq, double amp, double seconds, float pan,
           std::uint32_t seed) {
    NoiseSource noise(seed);
    Biquad breath = Biquad::bandPass(freq * 2, 2);
    double phase = 0;
    // The extra 0.15 s holds the release, which starts once `seconds` has passed.
    const std::size_t n = samples(seconds + 0.15);
    for (std::size_t i = 0; i < n; ++i) {
        const double t = static_cast<double>(i) / SAMPLE_RATE;
        const double vib = t > 0.15 ? 0.004 * std::sin(2 * M_PI * 5.2 * t) : 0;
        // Phase is accumulated rather than computed from t, so the vibrato bends the pitch without
        // a jump in the wave.
        phase += 2 * M_PI * freq * (1 + vib) / SAMPLE_RATE;
        const double attack = std::min(1.0, t / 0.06);
        const double release = t < seconds ? 1.0 : std::max(0.0, 1 - (t - seconds) / 0.15);
        const double tone =
            std::sin(phase) + 0.25 * std::sin(2 * phase) + 0.08 * std::sin(3 * phase);
        const double air = breath.process(noise.next()) * 0.25;
        bus.add(at + i, static_cast<float>(amp * attack * release * (tone + air)), pan, 0.45f);
    }
}

void padChord(LoopBus& bus, std::size_t at, const Chord& chord, double amp, double seconds) {
    // The 0.6 s release rings into the next bar while that bar's chord takes 0.5 s to rise, so the
    // chords blend.
    const std::size_t n = samples(seconds + 0.6);
    for (int k = 0; k < 4; ++k) {
        if (chord.tones[static_cast<std::size_t>(k)] < 0) {
            continue;
        }
        const double f = midiToHz(chord.root + 12 + chord.tones[static_cast<std::size_t>(k)]);
        for (int side = 0; side < 2; ++side) {
            // Two voices per tone, 0.3% flat on the left and 0.3% sharp on the right, beat slowly
            // against each other and widen the pad.
            const double detune = side ? 1.003 : 0.997;
            double phase = 0;
            for (std::size_t i = 0; i < n; ++i) {
                const double t = static_cast<double>(i) / SAMPLE_RATE;
                phase += f * detune / SAMPLE_RATE;
                // Phase counts cycles here, not radians. The distance to the nearest whole cycle
                // makes a triangle: -1 at phase 0 and +1 at 0.5.
                const double tri = 4 * std::abs(phase - std::floor(phase + 0.5)) - 1;
                const double env = std::min(1.0, t / 0.5) *
                                   (t < seconds ? 1 : std::max(0.0, 1 - (t - seconds) / 0.6));
                bus.add(at + i, static_cast<float>(amp * 0.25 * tri * env), side ? 0.7f : -0.7f,
                        0.5f);
            }
        }
    }
}

void drum(LoopBus& bus, std::size_t at, double freq, double amp, double decay, double noiseAmp,
          double noiseFreq, float pan, std::uint32_t seed) {
    NoiseSource noise(seed);
    Biquad band = Biquad::bandPass(noiseFreq, 1.2);
    double phase = 0;
    // After six time constants the envelope is down to about 0.0025, so stopping there is hard to
    // hear.
    const std::size_t n = samples(decay * 6);
    for (std::size_t i = 0; i < n; ++i) {
        const double t = static_cast<double>(i) / SAMPLE_RATE;
        // The pitch starts 60% high and drops with a 15 ms time constant: a 62 Hz drum begins near
        // 99 Hz.
        phase += 2 * M_PI * freq * (1 + 0.6 * std::exp(-t / 0.015)) / SAMPLE_RATE;
        const double env = adEnvelope(t, 0.001, decay);
        const double nenv = adEnvelope(t, 0.001, decay * 0.35);
        bus.add(at + i,
                static_cast<float>(
                    amp * (std::sin(phase) * env + noiseAmp * band.process(noise.next()) * nenv)),
                pan, 0.15f);
    }
}

int nearestChordTone(int previous, const Chord& chord, Rng& rng) {
    // Melody notes move by small steps and prefer chord tones in the flute's range (D5 to D6).
    int best = previous;
    // Larger than any score reachable here, so the first tone in range is accepted.
    int bestScore = 1 << 20;
    for (int octave = 60; octave <= 86; octave += 12) {
        for (int tone : chord.tones) {
            if (tone < 0) {
                continue;
            }
            // The root is reduced to its pitch class, then tried from three octave bases. For Dm,
            // 50 % 12 is 2, so the fifth gives 69, 81 and 93, and the last is out of range.
            const int note = (chord.root % 12) + tone + octave;
            if (note < 69 || note > 86) {
                continue;
            }
            // A semitone costs 4 and the random term breaks near ties. From 74 over C, notes 72
            // and 76 both cost 8, so the draw decides. One number is drawn per candidate, so
            // changing the range or a chord shifts the later choices too.
            const int score = std::abs(note - previous) * 4 + rng.integer(0, 9);
            if (score < bestScore) {
                bestScore = score;
                best = note;
            }
        }
    }
    return best;
}

Stereo render(const Style& s) {
    const double beat = 60.0 / s.bpm;
    const int bars = static_cast<int>(s.progression.size()) * s.repeats;
    const std::size_t frames = samples(bars * 4 * beat);
    LoopBus bus(frames);
    Rng rng(s.seed);
    // The loop point sits 20 ms before the first downbeat, inside ringing notes rather than on
    // an attack, so the join is as smooth as any other moment of the track.
    const std::size_t preRoll = samples(0.02);
    // Turns beats from the start of the track into a sample position; notes near the end may run
    // past it and wrap in the bus.
    auto at = [&](double beats) { return samples(beats * beat) + preRoll; };

    // The melody: a four-bar motif, answered with variations, over the chords.
    std::vector<std::vector<std::pair<double, int>>> motif(4);
    int previous = 74;
    for (int bar = 0; bar < 4; ++bar) {
        const Chord& chord = s.progression[static_cast<std::size_t>(bar) % s.progression.size()];
        for (int slot = 0; slot < 4 * s.melodyPerBeat; ++slot) {
            // Slot 0 skips the density test, so each motif bar has at least one note and starts on
            // the beat.
            if (slot == 0 || rng.uniform() < s.melodyDensity) {
                previous = nearestChordTone(previous, chord, rng);
                motif[static_cast<std::size_t>(bar)].push_back(
                    {static_cast<double>(slot) / s.melodyPerBeat, previous});
            }
        }
    }
    for (int bar = 0; bar < bars; ++bar) {
        const Chord& chord = s.progression[static_cast<std::size_t>(bar) % s.progression.size()];
        const double b0 = bar * 4.0;
        if (s.pad > 0) {
            padChord(bus, at(b0), chord, s.pad, 4 * beat);
        }
        // Bass: the root on the bar's first beat, more often as the intensity rises.
        const int bassHits = s.drums >= 3 ? 8 : s.drums >= 1 ? 2 : 1;
        // Hits are spread evenly over the bar: two land on beats 0 and 2, eight land every half
        // beat.
        for (int h = 0; h < bassHits; ++h) {
            // In the driving style hits 3 and 7 step up to the fifth. The -12 here is undone by
            // the +12 below, so the bass sounds at chord.root itself.
            const int note = chord.root - 12 + ((h % 4 == 3 && s.drums >= 3) ? 7 : 0);
            pluck(bus, at(b0 + h * 4.0 / bassHits), midiToHz(note + 12), 0.55,
                  4 * beat / bassHits + 0.3, 0, static_cast<std::uint32_t>(bar * 31 + h), 0.5);
        }
        // Lyre: chord tones up and down.
        const int steps = 4 * s.arpeggioPerBeat;
        for (int k = 0; k < steps; ++k) {
            // Six steps up and down, restarted in each bar: eight steps play 0 1 2 3 2 1 0 1.
            const int pattern[] = {0, 1, 2, 3, 2, 1};
            int idx = pattern[k % 6];
            int tone = chord.tones[static_cast<std::size_t>(idx)];
            if (tone < 0) {
                tone = chord.tones[0] + 12;
            }
            const int note =
                chord.root + 12 + tone + (k >= steps / 2 && s.arpeggioPerBeat > 2 ? 12 : 0);
            // Seed bases lie far enough apart that, for the 32 bars of the longest style, lyre
            // seeds stay below the flute's 5000.
            pluck(bus, at(b0 + static_cast<double>(k) / s.arpeggioPerBeat), midiToHz(note), 0.3,
                  1.2, -0.35f, static_cast<std::uint32_t>(1000 + bar * 97 + k), 0.75);
        }
        // Flute: the motif, the second time round an octave down on the answering bars.
        const auto& phrase = motif[static_cast<std::size_t>(bar % 4)];
        // In the drumless style the flute falls silent in bars 7 and 15, counted from 0, leaving a
        // breath at the end of each eight.
        const bool rest = s.drums == 0 && (bar / 4) % 2 == 1 && bar % 4 == 3;
        for (std::size_t n = 0; n < phrase.size() && !rest; ++n) {
            const double start = phrase[n].first;
            // A note lasts until the next one starts, or to the end of the bar, and sounds for 90%
            // of that gap before its release.
            const double end = n + 1 < phrase.size() ? phrase[n + 1].first : 4.0;
            // The stored note is a starting point, fitted again to this bar's chord with fresh
            // random draws, so repeats vary.
            int note = nearestChordTone(phrase[n].second, chord, rng);
            if ((bar / 8) % 2 == 1 && bar % 4 >= 2) {
                note -= 12;
            }
            flute(bus, at(b0 + start), midiToHz(note), 0.16, (end - start) * beat * 0.9, 0.3f,
                  static_cast<std::uint32_t>(5000 + bar * 13 + static_cast<int>(n)));
        }
        // Drums.
        if (s.drums >= 1) {
            for (int q = 0; q < 4; ++q) {
                // Beats count from 0: the low drum falls on the first beat, and on the third too
                // in the driving style.
                const bool down = q == 0 || (s.drums >= 3 && q == 2);
                if (down) {
                    drum(bus, at(b0 + q), 62, 0.9, 0.22, 0.3, 300, 0,
                         static_cast<std::uint32_t>(bar * 4 + q));
                }
                if (q == 2 || (s.drums >= 2 && q == 3)) {
                    drum(bus, at(b0 + q + 0.5), 380, 0.35, 0.05, 1.2, 2500, 0.1f,
                         static_cast<std::uint32_t>(9000 + bar * 4 + q));
                }
                if (s.drums >= 3 && (q == 1 || q == 3)) {
                    drum(bus, at(b0 + q), 190, 0.5, 0.08, 1.5, 1600, -0.1f,
                         static_cast<std::uint32_t>(7000 + bar * 4 + q));
                }
            }
        }
        if (s.drums >= 2) {
            const int shakes = s.drums >= 3 ? 16 : 8;
            for (int k = 0; k < shakes; ++k) {
                drum(bus, at(b0 + k * 4.0 / shakes), 0, 0, 0.02, k % 2 ? 0.25 : 0.4, 7000, 0.45f,
                     static_cast<std::uint32_t>(20000 + bar * 16 + k));
            }
        }
        // A fill on the last beat of each four bars: four quarter-beat hits falling from 140 to 95
        // Hz while moving from left to right.
        if (s.drums >= 3 && bar % 4 == 3) {
            for (int k = 0; k < 4; ++k) {
                drum(bus, at(b0 + 3 + k * 0.25), 140 - k * 15, 0.5, 0.09, 0.4, 800,
                     -0.2f + 0.13f * k, static_cast<std::uint32_t>(30000 + bar * 4 + k));
            }
        }
    }
    // Reverb run twice round the loop; the second pass is the steady state that wraps cleanly.
    Reverb reverb(0.6, 0.35, 23);
    Stereo out = bus.dry;
    for (int pass = 0; pass < 2; ++pass) {
        for (std::size_t i = 0; i < frames; ++i) {
            float l, r;
            reverb.process(bus.send[i], l, r);
            // The first pass is thrown away; it leaves the reverb holding the end of the loop,
            // which then rings into the start of the second.
            if (pass == 1) {
                out.left[i] += l * 0.5f;
                out.right[i] += r * 0.5f;
            }
        }
    }
    normalise(out, -19);
    return out;
}

// The order is the track index taken by makeMusicTrack.
std::vector<Style> styles() {
    return {
        {"menu_music", 72, {Dm, Bb, F, C, Dm, Gm, A7, A7}, 2, 2, 1, 0.45, 0, 0.5, 101},
        {"level_1_music", 104, {Dm, C, Bb, A7}, 4, 2, 2, 0.4, 1, 0.3, 202},
        {"level_2_music", 120, {Dm, Bb, C, A7, Dm, F, Gm, A7}, 3, 3, 2, 0.5, 2, 0.25, 303},
        {"level_3_music", 140, {Dm, C, Bb, A7}, 8, 4, 2, 0.6, 3, 0.2, 404},
    };
}

} // namespace

// The index goes straight into the table, so it must be 0 to 3. The bus, Rng and reverb live
// inside render, so each call has its own.
MusicTrack makeMusicTrack(int index) {
    const Style s = styles()[static_cast<std::size_t>(index)];
    return {s.name, render(s)};
}

std::vector<MusicTrack> makeMusic() {
    std::vector<MusicTrack> out;
    out.reserve(4);
    for (int i = 0; i < 4; ++i) {
        out.push_back(makeMusicTrack(i));
    }
    return out;
}

} // namespace assetgen
