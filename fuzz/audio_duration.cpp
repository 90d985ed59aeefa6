// Bytes of any content are measured as an Ogg Vorbis file: a length comes back or a reason
// does, and nothing else happens.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "engine/audio/VorbisDuration.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string error;
    const auto seconds = engine::VorbisDuration::read(data, size, &error);
    if (seconds ? !(std::isfinite(*seconds) && *seconds > 0.0) : error.empty()) {
        std::abort();
    }
    return 0;
}
