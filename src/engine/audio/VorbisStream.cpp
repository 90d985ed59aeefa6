#include "engine/audio/VorbisStream.h"

#include <SDL.h>
#include <algorithm>
#include <utility>

#include "engine/audio/OggMemoryFile.h"

namespace engine {

namespace {

// A Vorbis packet decodes to at most a few thousand frames; this takes one or two per call.
constexpr int decode_buffer_bytes = 8192;
constexpr int big_endian = SDL_BYTEORDER == SDL_BIG_ENDIAN ? 1 : 0;
// Each hole skips at least a page, so a file of holes ends; this only bounds one call's work.
constexpr int max_holes_in_a_row = 64;

void setError(std::string* error, const std::string& text) {
    if (error != nullptr) {
        *error = text;
    }
}

} // namespace

struct VorbisStream::Decoder {
    OggMemoryFile source;
    OggVorbis_File vorbis{};
    bool vorbisOpen = false;
    SDL_AudioStream* converter = nullptr;
    // The last of the file went into the converter, which was flushed.
    bool drained = false;
    char decoded[decode_buffer_bytes];

    ~Decoder() {
        if (converter != nullptr) {
            SDL_FreeAudioStream(converter);
        }
        if (vorbisOpen) {
            ov_clear(&vorbis);
        }
    }
};

VorbisStream::VorbisStream(Bytes file, size_t frameBytes)
    : file_(std::move(file)), frameBytes_(frameBytes), decoder_(std::make_unique<Decoder>()) {}

VorbisStream::~VorbisStream() = default;

std::unique_ptr<VorbisStream> VorbisStream::open(const Bytes& file, int rate, int channels,
                                                 std::string* error) {
    if (!file || file->empty()) {
        setError(error, "empty file");
        return nullptr;
    }
    if (rate <= 0 || channels <= 0) {
        setError(error, "no output format");
        return nullptr;
    }
    const auto frameBytes = static_cast<size_t>(channels) * sizeof(int16_t);
    std::unique_ptr<VorbisStream> stream(new VorbisStream(file, frameBytes));
    Decoder& decoder = *stream->decoder_;
    decoder.source = OggMemoryFile{file->data(), file->size(), 0};
    if (ov_open_callbacks(&decoder.source, &decoder.vorbis, nullptr, 0, OggMemoryFile::callbacks) !=
        0) {
        setError(error, "not a readable Ogg Vorbis stream");
        return nullptr;
    }
    decoder.vorbisOpen = true;
    const vorbis_info* first = ov_info(&decoder.vorbis, 0);
    if (first == nullptr || first->rate <= 0 || first->channels <= 0) {
        setError(error, "no audio format");
        return nullptr;
    }
    // One converter serves the whole file, so every link must share its format.
    for (long link = 1; link < ov_streams(&decoder.vorbis); ++link) {
        const vorbis_info* info = ov_info(&decoder.vorbis, static_cast<int>(link));
        if (info == nullptr || info->rate != first->rate || info->channels != first->channels) {
            setError(error, "chained streams of different formats");
            return nullptr;
        }
    }
    // vorbisfile may leave a chained file at its second link after opening it.
    if (ov_pcm_seek(&decoder.vorbis, 0) != 0) {
        setError(error, "cannot seek to its first sample");
        return nullptr;
    }
    decoder.converter = SDL_NewAudioStream(AUDIO_S16SYS, static_cast<Uint8>(first->channels),
                                           static_cast<int>(first->rate), AUDIO_S16SYS,
                                           static_cast<Uint8>(channels), rate);
    if (decoder.converter == nullptr) {
        setError(error, std::string("cannot convert its samples: ") + SDL_GetError());
        return nullptr;
    }
    return stream;
}

size_t VorbisStream::read(uint8_t* out, size_t size) {
    Decoder& decoder = *decoder_;
    const size_t wanted = size - size % frameBytes_;
    size_t done = 0;
    int holes = 0;
    while (done < wanted) {
        const int available = SDL_AudioStreamAvailable(decoder.converter);
        if (available > 0) {
            const auto take =
                static_cast<int>(std::min(wanted - done, static_cast<size_t>(available)));
            const int got = SDL_AudioStreamGet(decoder.converter, out + done, take);
            if (got <= 0) {
                break;
            }
            done += static_cast<size_t>(got);
            continue;
        }
        if (decoder.drained) {
            break;
        }
        int link = 0;
        const long decoded =
            ov_read(&decoder.vorbis, decoder.decoded, decode_buffer_bytes, big_endian, 2, 1, &link);
        if (decoded == OV_HOLE && ++holes < max_holes_in_a_row) {
            continue; // a damaged or missing page: decoding goes on after it
        }
        holes = 0;
        if (decoded <= 0 || SDL_AudioStreamPut(decoder.converter, decoder.decoded,
                                               static_cast<int>(decoded)) != 0) {
            // The end, or damage past which nothing decodes: what is buffered still plays.
            SDL_AudioStreamFlush(decoder.converter);
            decoder.drained = true;
        }
    }
    return done;
}

bool VorbisStream::rewind() {
    Decoder& decoder = *decoder_;
    SDL_AudioStreamClear(decoder.converter);
    decoder.drained = false;
    return ov_pcm_seek(&decoder.vorbis, 0) == 0;
}

} // namespace engine
