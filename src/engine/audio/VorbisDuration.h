#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

namespace engine {

/// Reads the length of an Ogg Vorbis file from its headers and final page, without decoding
/// the audio. Safe on arbitrary bytes; safe from any thread.
class VorbisDuration {
public:
    /// Seconds of audio (all chained streams together), or nothing when the bytes are not an
    /// Ogg Vorbis file or hold no samples. `error` then says why.
    static std::optional<double> read(const uint8_t* data, size_t size,
                                      std::string* error = nullptr);
};

} // namespace engine
