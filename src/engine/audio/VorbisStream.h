#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

/// Decodes an Ogg Vorbis file kept in memory a little at a time, converted to 16-bit native
/// samples at a given rate and channel count: long sounds (music) play this way, so neither
/// their decoding at load nor their samples in memory are paid for. One stream is one playing
/// position in the file. Any thread, one at a time; bad bytes end a pass early, never crash.
class VorbisStream {
public:
    using Bytes = std::shared_ptr<const std::vector<uint8_t>>;

    /// Null, with the reason in `error`, when the bytes are not Ogg Vorbis, hold no samples or
    /// change rate or channel count between chained streams.
    static std::unique_ptr<VorbisStream> open(const Bytes& file, int rate, int channels,
                                              std::string* error = nullptr);
    ~VorbisStream();
    VorbisStream(const VorbisStream&) = delete;
    VorbisStream& operator=(const VorbisStream&) = delete;

    /// Bytes of one sample frame of the output.
    size_t frameBytes() const { return frameBytes_; }

    /// Fills `out` with up to `size` bytes, rounded down to whole frames, and returns how many
    /// it wrote: fewer than that only once the pass has come to its end.
    size_t read(uint8_t* out, size_t size);
    /// Back to the first sample for another pass; false when the file cannot be read again.
    bool rewind();

private:
    struct Decoder;

    VorbisStream(Bytes file, size_t frameBytes);

    const Bytes file_;
    const size_t frameBytes_;
    std::unique_ptr<Decoder> decoder_;
};

} // namespace engine
