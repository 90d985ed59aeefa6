/*
 * Checks the length that VorbisDuration reads from a file's bytes against files encoded on the
 * spot with a known length. It covers single and chained streams, input that must be refused with
 * a reason, and files cut short.
 */
#include <gtest/gtest.h>

#include "OggFixture.h"
#include "engine/audio/VorbisDuration.h"

namespace {

using engine::VorbisDuration;
using namespace std::string_literals;

// A failed read becomes -1, which no real length can match, so the comparison fails with a visible
// value.
double durationOf(const std::vector<uint8_t>& bytes) {
    return VorbisDuration::read(bytes.data(), bytes.size()).value_or(-1.0);
}

struct Shape {
    double seconds;
    long rate;
    int channels;
};

TEST(VorbisDuration, ReadsTheExactLengthOfEachShape) {
    // Each length is a whole number of samples, so the tolerance can be tiny. The third is only
    // 480 samples, less than one encoder block.
    const Shape shapes[] = {{1.0, 44100, 1}, {0.5, 22050, 2}, {0.01, 48000, 1}, {3.25, 44100, 2}};
    for (const Shape& shape : shapes) {
        const auto bytes = audiotest::encodeOgg(shape.seconds, shape.rate, shape.channels);
        EXPECT_NEAR(durationOf(bytes), shape.seconds, 1e-9)
            << shape.seconds << " s at " << shape.rate << " Hz, " << shape.channels << " ch";
    }
}

TEST(VorbisDuration, ChainedStreamsAddUp) {
    // Chained streams need different serial numbers. The rates differ too, so each link must be
    // divided by its own: 22050/44100 + 4410/22050 is 0.7, while one shared rate of 44100 would
    // give 0.6.
    auto bytes = audiotest::encodeOgg(0.5, 44100, 1, 1);
    const auto second = audiotest::encodeOgg(0.2, 22050, 2, 2);
    bytes.insert(bytes.end(), second.begin(), second.end());
    EXPECT_NEAR(durationOf(bytes), 0.7, 1e-9);
}

TEST(VorbisDuration, RejectsWhatIsNotOggVorbisAndSaysWhy) {
    const auto good = audiotest::encodeOgg(0.5);
    std::vector<uint8_t> headerOnly(good.begin(), good.begin() + 40);
    std::vector<uint8_t> corruptedHeader = good;
    // The first page's header takes 28 bytes, so the flipping begins with the Vorbis packet itself
    // and leaves the page marker intact.
    for (size_t i = 28; i < 60; ++i) {
        corruptedHeader[i] ^= 0x5a;
    }
    // The s suffix keeps the bytes after the first NUL.
    const std::string riff = "RIFF\x24\x00\x00\x00WAVEfmt "s;
    const std::vector<std::pair<const char*, std::vector<uint8_t>>> cases = {
        {"empty", {}},
        {"text", {'h', 'e', 'l', 'l', 'o'}},
        {"wave header", std::vector<uint8_t>(riff.begin(), riff.end())},
        {"first page cut", headerOnly},
        {"header bytes flipped", corruptedHeader},
    };
    for (const auto& [name, bytes] : cases) {
        std::string error;
        EXPECT_FALSE(VorbisDuration::read(bytes.data(), bytes.size(), &error)) << name;
        EXPECT_FALSE(error.empty()) << name;
    }
    EXPECT_FALSE(VorbisDuration::read(nullptr, 10));
}

TEST(VorbisDuration, ACutFileGivesAtMostItsFullLength) {
    // A download cut short still has its headers; whatever it reports must not exceed the
    // whole file, and reading it must not fail hard.
    const auto good = audiotest::encodeOgg(2.0);
    // Even one lost byte damages the last page, which holds the final position, so a shorter
    // length or no result is accepted.
    for (size_t keep : {good.size() / 4, good.size() / 2, good.size() - 1}) {
        const std::vector<uint8_t> cut(good.begin(), good.begin() + static_cast<long>(keep));
        const auto seconds = VorbisDuration::read(cut.data(), cut.size());
        if (seconds) {
            EXPECT_GT(*seconds, 0.0) << keep;
            EXPECT_LE(*seconds, 2.0) << keep;
        }
    }
}

} // namespace
