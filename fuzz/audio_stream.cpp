// Bytes of any content are streamed as music is: refused with a reason, or decoded into whole
// frames in passes that end and start again, and nothing else happens.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/VorbisStream.h"

namespace {

// Enough for the seeds' passes; a file claiming hours is only read this far.
constexpr size_t max_bytes_per_pass = 44100 * 4 * 20;

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    auto file = std::make_shared<const std::vector<uint8_t>>(data, data + size);
    std::string error;
    auto stream = engine::VorbisStream::open(file, 44100, 2, &error);
    if (!stream) {
        if (error.empty()) {
            std::abort();
        }
        return 0;
    }
    std::vector<uint8_t> buffer(4099);
    for (int pass = 0; pass < 2; ++pass) {
        for (size_t total = 0; total < max_bytes_per_pass;) {
            const size_t got = stream->read(buffer.data(), buffer.size());
            if (got % stream->frameBytes() != 0 || got > buffer.size()) {
                std::abort();
            }
            total += got;
            if (got < buffer.size() - buffer.size() % stream->frameBytes()) {
                break;
            }
        }
        if (!stream->rewind()) {
            break;
        }
    }
    return 0;
}
