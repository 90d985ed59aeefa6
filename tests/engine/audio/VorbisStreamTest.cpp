// Music decoded as it plays: a pass gives the file's length in the mixer's format, passes repeat
// exactly, and files that cannot stream are refused or end their pass early.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "OggFixture.h"
#include "engine/audio/VorbisStream.h"

namespace {

using engine::VorbisStream;

constexpr int out_rate = 44100;
constexpr int out_channels = 2;
constexpr size_t out_frame = 4;

VorbisStream::Bytes bytesOf(std::vector<uint8_t> bytes) {
    return std::make_shared<const std::vector<uint8_t>>(std::move(bytes));
}

// One whole pass, read in pieces of `piece` bytes.
std::vector<uint8_t> pass(VorbisStream& stream, size_t piece) {
    std::vector<uint8_t> out;
    std::vector<uint8_t> buffer(piece);
    for (;;) {
        const size_t got = stream.read(buffer.data(), buffer.size());
        EXPECT_EQ(got % out_frame, 0u);
        out.insert(out.end(), buffer.begin(), buffer.begin() + static_cast<long>(got));
        if (got < piece - piece % out_frame) {
            return out;
        }
    }
}

// Byte offsets of the Ogg pages in a file.
std::vector<size_t> pageStarts(const std::vector<uint8_t>& file) {
    std::vector<size_t> starts;
    for (size_t i = 0; i + 4 <= file.size(); ++i) {
        if (file[i] == 'O' && file[i + 1] == 'g' && file[i + 2] == 'g' && file[i + 3] == 'S') {
            starts.push_back(i);
        }
    }
    return starts;
}

TEST(VorbisStreamTest, APassHoldsTheFilesLengthInTheOutputFormatAndRepeatsAfterRewind) {
    struct Case {
        const char* name;
        long rate;
        int channels;
        double seconds;
        size_t piece; // what the mixer asks for at a time, not always whole frames
    };
    for (const Case& c : std::vector<Case>{{"same format", 44100, 2, 1.5, 4096},
                                           {"mono", 44100, 1, 1.0, 4096},
                                           {"resampled", 22050, 2, 1.0, 1000},
                                           {"low rate mono", 8000, 1, 2.0, 4099}}) {
        SCOPED_TRACE(c.name);
        auto stream = VorbisStream::open(
            bytesOf(audiotest::encodeOgg(c.seconds, c.rate, c.channels)), out_rate, out_channels);
        ASSERT_TRUE(stream);
        const std::vector<uint8_t> first = pass(*stream, c.piece);
        const double expected = c.seconds * out_rate * out_frame;
        // A resampler may hold back or pad a few frames at the ends.
        EXPECT_NEAR(static_cast<double>(first.size()), expected, 64.0 * out_frame);
        EXPECT_EQ(stream->read(std::vector<uint8_t>(64).data(), 64), 0u) << "the pass stays over";
        ASSERT_TRUE(stream->rewind());
        EXPECT_EQ(pass(*stream, c.piece), first);
    }
}

TEST(VorbisStreamTest, ChainedStreamsOfOneFormatPlayAsOnePass) {
    std::vector<uint8_t> chained = audiotest::encodeOgg(0.5, 44100, 2, 1);
    const std::vector<uint8_t> second = audiotest::encodeOgg(0.25, 44100, 2, 2);
    chained.insert(chained.end(), second.begin(), second.end());
    auto stream = VorbisStream::open(bytesOf(chained), out_rate, out_channels);
    ASSERT_TRUE(stream);
    EXPECT_NEAR(static_cast<double>(pass(*stream, 4096).size()), 0.75 * out_rate * out_frame,
                out_frame);
}

TEST(VorbisStreamTest, FilesThatCannotStreamAreRefusedWithAReason) {
    std::vector<uint8_t> mixed = audiotest::encodeOgg(0.5, 44100, 2, 1);
    const std::vector<uint8_t> other = audiotest::encodeOgg(0.5, 22050, 1, 2);
    mixed.insert(mixed.end(), other.begin(), other.end());
    const std::vector<uint8_t> text = {'n', 'o', 't', ' ', 'o', 'g', 'g'};
    struct Case {
        const char* name;
        VorbisStream::Bytes file;
    };
    for (const Case& c : std::vector<Case>{{"none", nullptr},
                                           {"empty", bytesOf({})},
                                           {"text", bytesOf(text)},
                                           {"formats change between links", bytesOf(mixed)}}) {
        std::string error;
        EXPECT_FALSE(VorbisStream::open(c.file, out_rate, out_channels, &error)) << c.name;
        EXPECT_FALSE(error.empty()) << c.name;
    }
}

TEST(VorbisStreamTest, ADamagedPageShortensThePassWithoutFailing) {
    std::vector<uint8_t> file = audiotest::encodeOgg(6.0, 44100, 2);
    const std::vector<size_t> pages = pageStarts(file);
    ASSERT_GT(pages.size(), 4u);
    // The first two pages carry the headers; one in the middle of the audio is garbled.
    const size_t page = pages.size() / 2;
    for (size_t i = pages[page] + 30; i < pages[page + 1]; i += 7) {
        file[i] ^= 0x5a;
    }
    std::string error;
    auto stream = VorbisStream::open(bytesOf(file), out_rate, out_channels, &error);
    ASSERT_TRUE(stream) << error;
    const size_t first = pass(*stream, 4096).size();
    EXPECT_GT(first, 0u);
    EXPECT_LT(first, static_cast<size_t>(6.0 * out_rate * out_frame));
    ASSERT_TRUE(stream->rewind());
    EXPECT_EQ(pass(*stream, 4096).size(), first);
}

} // namespace
