/*
 * Measures an Ogg Vorbis file held in memory by opening it with vorbisfile and adding up samples
 * divided by rate over its chained streams. A failure comes back as an empty optional, with a
 * reason for callers that passed an error string.
 */
#include "engine/audio/VorbisDuration.h"

#include "engine/audio/OggMemoryFile.h"

namespace engine {

namespace {

const char* describe(int code) {
    switch (code) {
    case OV_ENOTVORBIS:
        return "not Ogg Vorbis";
    case OV_EVERSION:
        return "unsupported Vorbis version";
    case OV_EBADHEADER:
        return "damaged Vorbis header";
    case OV_EREAD:
        return "read error";
    default:
        return "not a readable Ogg Vorbis stream";
    }
}

void setError(std::string* error, const char* text) {
    if (error != nullptr) {
        *error = text;
    }
}

} // namespace

std::optional<double> VorbisDuration::read(const uint8_t* data, size_t size, std::string* error) {
    if (data == nullptr || size == 0) {
        setError(error, "empty file");
        return std::nullopt;
    }
    OggMemoryFile file{data, size, 0};
    OggVorbis_File vorbis;
    // A failed open leaves nothing to clear, so only the path after a successful one calls
    // ov_clear().
    const int opened = ov_open_callbacks(&file, &vorbis, nullptr, 0, OggMemoryFile::callbacks);
    if (opened != 0) {
        setError(error, describe(opened));
        return std::nullopt;
    }
    // Summed per stream: chained streams may differ in rate, and ov_time_total gives up
    // silently (OV_EINVAL) on a stream whose final page is missing.
    double seconds = 0.0;
    const long streams = ov_streams(&vorbis);
    for (long stream = 0; stream < streams; ++stream) {
        const vorbis_info* info = ov_info(&vorbis, static_cast<int>(stream));
        const ogg_int64_t samples = ov_pcm_total(&vorbis, static_cast<int>(stream));
        // ov_pcm_total gives a negative code for a stream it cannot measure; skipping that stream
        // keeps the sum of the others.
        if (info == nullptr || info->rate <= 0 || samples <= 0) {
            continue;
        }
        // 48000 samples at 48000 Hz and 22050 at 44100 Hz add up to 1.5 s.
        seconds += static_cast<double>(samples) / static_cast<double>(info->rate);
    }
    ov_clear(&vorbis);
    // A returned length is above zero, so callers may divide by it.
    if (!(seconds > 0.0)) {
        setError(error, "no audio samples");
        return std::nullopt;
    }
    return seconds;
}

} // namespace engine
