#include "engine/audio/VorbisDuration.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vorbis/vorbisfile.h>

namespace engine {

namespace {

struct MemoryFile {
    const uint8_t* data;
    size_t size;
    size_t pos;
};

size_t readMemory(void* out, size_t size, size_t count, void* source) {
    auto* file = static_cast<MemoryFile*>(source);
    if (size == 0) {
        return 0;
    }
    const size_t items = std::min(count, (file->size - file->pos) / size);
    std::memcpy(out, file->data + file->pos, items * size);
    file->pos += items * size;
    return items;
}

int seekMemory(void* source, ogg_int64_t offset, int whence) {
    auto* file = static_cast<MemoryFile*>(source);
    const auto size = static_cast<ogg_int64_t>(file->size);
    ogg_int64_t base = 0;
    if (whence == SEEK_CUR) {
        base = static_cast<ogg_int64_t>(file->pos);
    } else if (whence == SEEK_END) {
        base = size;
    } else if (whence != SEEK_SET) {
        return -1;
    }
    // Offsets come from page headers of the file itself, so guard the sum against overflow.
    if ((offset > 0 && base > size - offset) || base + offset < 0) {
        return -1;
    }
    file->pos = static_cast<size_t>(base + offset);
    return 0;
}

long tellMemory(void* source) {
    return static_cast<long>(static_cast<MemoryFile*>(source)->pos);
}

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
    MemoryFile file{data, size, 0};
    const ov_callbacks callbacks{readMemory, seekMemory, nullptr, tellMemory};
    OggVorbis_File vorbis;
    const int opened = ov_open_callbacks(&file, &vorbis, nullptr, 0, callbacks);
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
        if (info == nullptr || info->rate <= 0 || samples <= 0) {
            continue;
        }
        seconds += static_cast<double>(samples) / static_cast<double>(info->rate);
    }
    ov_clear(&vorbis);
    if (!(seconds > 0.0)) {
        setError(error, "no audio samples");
        return std::nullopt;
    }
    return seconds;
}

} // namespace engine
