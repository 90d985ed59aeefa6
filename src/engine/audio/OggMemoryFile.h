#pragma once

#include <cstddef>
#include <cstdint>
#include <vorbis/vorbisfile.h>

namespace engine {

/// An Ogg file held in memory, read through libvorbisfile's callbacks (ov_open_callbacks with
/// `&file` as the source). Only for the audio library's own sources: it pulls in libvorbisfile.
struct OggMemoryFile {
    const uint8_t* data = nullptr;
    size_t size = 0;
    size_t position = 0;

    /// Seekable callbacks; seeks outside the bytes are refused, whatever the file's pages say.
    static const ov_callbacks callbacks;
};

} // namespace engine
