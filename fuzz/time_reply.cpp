// NTP replies: any datagram must be either refused or give a time that is not negative, and
// nothing may be read beyond the datagram.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "progression/Network.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // A copy of exactly the datagram's size, so that any read past it is caught.
    const std::vector<uint8_t> datagram(data, data + size);
    const auto time = tavelorn::Network::parseTimeReply(datagram.data(), datagram.size());
    if (time && (*time < 0 || size < 48)) {
        std::abort();
    }
    return 0;
}
