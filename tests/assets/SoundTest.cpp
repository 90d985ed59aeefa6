// Every sound decodes as 44.1 kHz Ogg Vorbis at a matched loudness; music runs 30 to 90 s in
// stereo, and every loop joins its end to its start without a click.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vorbis/vorbisfile.h>

#include "assets/AssetFiles.h"
#include "assets/AssetManifest.h"

namespace {

using namespace assettest;

// mono holds one sample per moment whatever the channel count, so its size divided by rate is the
// length in seconds.
struct Decoded {
    int rate = 0;
    int channels = 0;
    std::vector<float> mono; // channels averaged
};

// The source that the three callbacks below share. It borrows the bytes, and pos stays between 0
// and their size.
struct Memory {
    const std::vector<std::uint8_t>* bytes;
    std::size_t pos;
};

// Follows fread: copies what is left at most and returns whole items, so 0 tells the decoder that
// the data has ended. The subtraction relies on pos never passing the size, which seekMemory
// ensures.
size_t readMemory(void* out, size_t size, size_t count, void* source) {
    auto* m = static_cast<Memory*>(source);
    const size_t n = std::min(size * count, m->bytes->size() - m->pos);
    std::memcpy(out, m->bytes->data() + m->pos, n);
    m->pos += n;
    return size ? n / size : 0;
}

// The end itself is a valid target: in 1000 bytes, SEEK_END with offset 0 gives 1000, from which
// tellMemory yields the length. A target outside the data returns -1 and leaves pos as it was.
int seekMemory(void* source, ogg_int64_t offset, int whence) {
    auto* m = static_cast<Memory*>(source);
    const auto size = static_cast<ogg_int64_t>(m->bytes->size());
    ogg_int64_t to = whence == SEEK_SET   ? offset
                     : whence == SEEK_CUR ? static_cast<ogg_int64_t>(m->pos) + offset
                                          : size + offset;
    if (to < 0 || to > size) {
        return -1;
    }
    m->pos = static_cast<std::size_t>(to);
    return 0;
}

long tellMemory(void* source) {
    return static_cast<long>(static_cast<Memory*>(source)->pos);
}

// Decodes the whole sound into out.mono. True means that the stream ran to its proper end and gave
// at least one sample.
bool decode(const std::string& name, Decoded& out) {
    const std::vector<std::uint8_t> bytes = readAsset(name);
    if (bytes.empty()) {
        return false;
    }
    Memory memory{&bytes, 0};
    OggVorbis_File file;
    // No close callback: the bytes belong to this function, and ov_clear has only the decoder's
    // own state to free.
    const ov_callbacks callbacks{readMemory, seekMemory, nullptr, tellMemory};
    if (ov_open_callbacks(&memory, &file, nullptr, 0, callbacks) != 0) {
        return false;
    }
    const vorbis_info* info = ov_info(&file, -1);
    out.rate = static_cast<int>(info->rate);
    out.channels = info->channels;
    for (;;) {
        float** pcm = nullptr;
        int section = 0;
        const long frames = ov_read_float(&file, &pcm, 4096, &section);
        // Zero is the end of the stream and a negative value an error. Both release the decoder,
        // but only the first can count as success.
        if (frames <= 0) {
            ov_clear(&file);
            return frames == 0 && !out.mono.empty();
        }
        for (long i = 0; i < frames; ++i) {
            float sum = 0;
            for (int c = 0; c < out.channels; ++c) {
                // Samples are indexed by channel first, then by time. The buffers belong to the
                // decoder, so the average is copied out before the next read.
                sum += pcm[c][i];
            }
            out.mono.push_back(sum / static_cast<float>(out.channels));
        }
    }
}

// Loudness over the audible parts only, so that pauses don't pull it down. Half a second at an RMS
// of 0.1 followed by half a second of silence gives -20 dB, where a plain RMS would give about
// -23. With no audible block the result is -200, which fails any level check here.
double gatedRmsDb(const std::vector<float>& s) {
    // 50 ms at 44.1 kHz. A remainder shorter than a block is left out.
    const std::size_t block = 2205;
    double sum = 0;
    std::size_t n = 0;
    for (std::size_t b = 0; b + block <= s.size(); b += block) {
        double e = 0;
        for (std::size_t i = b; i < b + block; ++i) {
            e += static_cast<double>(s[i]) * s[i];
        }
        if (std::sqrt(e / block) > 0.00316) { // -50 dB
            sum += e;
            n += block;
        }
    }
    return n ? 20 * std::log10(std::sqrt(sum / static_cast<double>(n))) : -200;
}

// The step from the last sample back to the first, against the steps inside the sound: a click
// is a jump far beyond what the sound does anywhere else.
void expectSeamless(const std::string& name, const std::vector<float>& s) {
    std::vector<float> steps;
    for (std::size_t i = 1; i < s.size(); ++i) {
        steps.push_back(std::abs(s[i] - s[i - 1]));
    }
    // Takes the 99.5th percentile without a full sort, so a few sharp attacks don't raise the
    // limit. Of 1000 steps, the one at index 995 is used and the 4 after it are ignored. The sound
    // needs at least 441 samples for this and for the level check below.
    std::nth_element(steps.begin(),
                     steps.begin() + static_cast<std::ptrdiff_t>(steps.size() * 995 / 1000),
                     steps.end());
    const float typical = steps[steps.size() * 995 / 1000];
    const float join = std::abs(s.front() - s.back());
    // The floor of 0.002 matters for smooth or quiet sounds: a typical step of 0.0005 would allow
    // only 0.00075, while one of 0.01 allows 0.015.
    EXPECT_LE(join, std::max(typical * 1.5f, 0.002f)) << name << " clicks at its loop point";
    // The level on both sides of the join matches too (no gap or burst).
    const std::size_t w = 441; // 10 ms each side
    double head = 0, tail = 0;
    for (std::size_t i = 0; i < w; ++i) {
        head += std::abs(s[i]);
        tail += std::abs(s[s.size() - 1 - i]);
    }
    // 6 dB is about a factor of two either way. The small term keeps the logarithm finite when one
    // side is silent, and two silent sides compare as equal.
    EXPECT_LT(std::abs(20 * std::log10((head + 1e-9) / (tail + 1e-9))), 6.0) << name;
}

TEST(Sounds, EffectsAndVoicesDecodeAtAMatchedLevel) {
    const AssetManifest& m = manifest();
    for (const std::string& name : m.sounds) {
        Decoded d;
        ASSERT_TRUE(decode(name + m.soundExtension, d)) << name;
        EXPECT_EQ(d.rate, 44100) << name;
        // 2000 samples are about 45 ms; the upper limit is six seconds.
        EXPECT_GT(d.mono.size(), 2000u) << name;
        EXPECT_LT(d.mono.size(), 44100u * 6) << name << " is too long for an effect";
        const double level = gatedRmsDb(d.mono);
        EXPECT_GT(level, -28.0) << name << " is too quiet";
        EXPECT_LT(level, -12.0) << name << " is too loud";
        // Compares magnitudes, so a trough of -0.9 outranks a crest of 0.5. The result keeps its
        // sign, hence the abs below.
        const float peak = *std::max_element(d.mono.begin(), d.mono.end(), [](float a, float b) {
            return std::abs(a) < std::abs(b);
        });
        EXPECT_LE(std::abs(peak), 1.0f) << name << " clips";
    }
}

TEST(Sounds, MusicIsStereoThirtyToNinetySecondsAndLoops) {
    const AssetManifest& m = manifest();
    for (const std::string& name : m.music) {
        Decoded d;
        ASSERT_TRUE(decode(name + m.soundExtension, d)) << name;
        EXPECT_EQ(d.rate, 44100) << name;
        EXPECT_EQ(d.channels, 2) << name;
        const double seconds = static_cast<double>(d.mono.size()) / d.rate;
        EXPECT_GE(seconds, 30.0) << name;
        EXPECT_LE(seconds, 90.0) << name;
        // Allows -24 to -16 dB, a narrower band than the effects have.
        EXPECT_NEAR(gatedRmsDb(d.mono), -20.0, 4.0) << name;
        expectSeamless(name, d.mono);
    }
}

// Checks only the seam; length and level are not looked at here.
TEST(Sounds, LoopingEffectsJoinWithoutAClick) {
    const AssetManifest& m = manifest();
    for (const std::string& name : m.loopingSounds) {
        Decoded d;
        ASSERT_TRUE(decode(name + m.soundExtension, d)) << name;
        expectSeamless(name, d.mono);
    }
}

} // namespace
