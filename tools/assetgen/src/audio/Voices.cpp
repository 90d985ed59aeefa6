/*
 * Produces the hero's spoken sounds from a fixed table of names, texts and speaking styles. For
 * each entry makeVoices calls speak, passes the dry result through shape, sets its loudness with
 * normalise and appends it to out in table order. The first line that fails ends the run with
 * false, and the sounds appended before it stay in out.
 */
#include "audio/Voices.h"

#include <cstdio>

#include "audio/Speech.h"

namespace assetgen {

namespace {

struct Line {
    std::string name;
    std::string text;
    SpeechStyle style;
};

// Voice shaping: rumble and hiss off, body up, then a soft saturation that makes shouts denser.
Mono shape(const Mono& dry, bool effort) {
    // The filters are recursive, so each line gets fresh ones and its samples must pass through
    // them in order.
    Biquad high = Biquad::highPass(110);
    Biquad body = Biquad::peak(300, 0.9, effort ? 4 : 2.5);
    Biquad presence = Biquad::peak(2800, 1.0, 3);
    Biquad low = Biquad::lowPass(7500);
    Mono out(dry.size());
    const float drive = effort ? 2.5f : 1.6f;
    for (std::size_t i = 0; i < dry.size(); ++i) {
        float v = low.process(presence.process(body.process(high.process(dry[i]))));
        // Dividing by the drive leaves quiet samples almost unchanged while peaks stay within 1 /
        // drive: 0.4 for an effort, 0.625 otherwise.
        out[i] = std::tanh(v * drive) / drive;
    }
    // Trim the silence espeak leaves around a line, keeping 20 ms.
    std::size_t a = 0, b = out.size();
    // If every sample is below the threshold, a reaches b and the second loop stops at once; what
    // remains is at most the last 20 ms.
    while (a < b && std::abs(out[a]) < 0.003f) {
        ++a;
    }
    while (b > a && std::abs(out[b - 1]) < 0.003f) {
        --b;
    }
    const std::size_t keep = samples(0.02);
    // The indices are unsigned, so a start closer than keep to the beginning is set to 0 instead
    // of wrapping round.
    a = a > keep ? a - keep : 0;
    b = std::min(out.size(), b + keep);
    Mono trimmed(out.begin() + static_cast<std::ptrdiff_t>(a),
                 out.begin() + static_cast<std::ptrdiff_t>(b));
    // Fading comes after trimming, so that it acts on the new ends and the cuts do not click.
    fadeEdges(trimmed, 0.005, 0.03);
    return trimmed;
}

SpeechStyle style(int wpm, int pitch) {
    SpeechStyle s;
    s.voice = "en-us+m3";
    s.wordsPerMinute = wpm;
    s.pitch = pitch;
    return s;
}

} // namespace

bool makeVoices(const std::string& espeak, std::vector<Sound>& out) {
    std::vector<Line> lines = {
        // Grunts: short efforts when the hero crashes or dies.
        {"grunt1", "Ugh!", style(150, 30)},
        {"grunt2", "Oof!", style(160, 35)},
        {"grunt3", "Oomph!", style(140, 28)},
        {"grunt4", "Argh!", style(150, 40)},
        {"grunt5", "Gah!", style(140, 25)},
        {"grunt6", "Ow!", style(170, 45)},
        // After a crash.
        {"vox1", "Ouch, that hurt!", style(170, 50)},
        {"vox2", "Not now!", style(175, 55)},
        {"vox3", "Come on, get up!", style(170, 50)},
        {"vox4", "Keep moving!", style(175, 52)},
        {"vox5", "That stone is fast!", style(175, 55)},
        {"vox6", "I can still make it!", style(170, 50)},
        {"vox7", "Whoa, too close!", style(180, 58)},
        // Start of a run, as the boulder begins to roll.
        {"startOff1", "Here we go!", style(180, 62)},
        {"startOff2", "Let's roll!", style(180, 60)},
        {"startOff3", "Go, go, go!", style(200, 65)},
        {"startOff4", "Catch me if you can!", style(185, 62)},
        {"startOff5", "Run!", style(170, 66)},
        {"startOff6", "For glory!", style(175, 60)},
        {"startOff7", "Onward!", style(175, 60)},
        // Distance milestones.
        {"distance_phrase_1", "What a run!", style(170, 56)},
        {"distance_phrase_2", "Keep it up!", style(175, 56)},
        {"distance_phrase_3", "Incredible distance!", style(170, 54)},
    };
    for (const Line& line : lines) {
        Mono dry;
        if (!speak(espeak, line.text, line.style, dry)) {
            return false;
        }
        // The name prefix picks the stronger shaping, so renaming an entry can change its sound as
        // well as its key.
        const bool effort = line.name.rfind("grunt", 0) == 0 || line.name.rfind("startOff", 0) == 0;
        Mono s = shape(dry, effort);
        // Levelling follows shaping because the filters and saturation change the loudness.
        normalise(s, -17);
        out.push_back({line.name, std::move(s)});
    }
    return true;
}

} // namespace assetgen
