/*
 * Lets libvorbisfile read, seek and tell within bytes already in memory, with an OggMemoryFile as
 * the source and its `position` as the state the three callbacks share.
 */
#include "engine/audio/OggMemoryFile.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace engine {

namespace {

size_t readMemory(void* out, size_t size, size_t count, void* source) {
    auto* file = static_cast<OggMemoryFile*>(source);
    if (size == 0) {
        return 0;
    }
    // Counts whole items as fread does: with 10 bytes left, size 4 and count 5, it copies 2 items
    // and moves on by 8.
    const size_t items = std::min(count, (file->size - file->position) / size);
    std::memcpy(out, file->data + file->position, items * size);
    file->position += items * size;
    return items;
}

int seekMemory(void* source, ogg_int64_t offset, int whence) {
    auto* file = static_cast<OggMemoryFile*>(source);
    const auto size = static_cast<ogg_int64_t>(file->size);
    ogg_int64_t base = 0;
    if (whence == SEEK_CUR) {
        base = static_cast<ogg_int64_t>(file->position);
    } else if (whence == SEEK_END) {
        base = size;
    } else if (whence != SEEK_SET) {
        return -1;
    }
    // Offsets come from page headers of the file itself, so guard the sum against overflow.
    if ((offset > 0 && base > size - offset) || base + offset < 0) {
        return -1;
    }
    file->position = static_cast<size_t>(base + offset);
    return 0;
}

long tellMemory(void* source) {
    return static_cast<long>(static_cast<OggMemoryFile*>(source)->position);
}

} // namespace

// No close callback, so libvorbisfile leaves the memory to its owner.
const ov_callbacks OggMemoryFile::callbacks{readMemory, seekMemory, nullptr, tellMemory};

} // namespace engine
