// NTP replies: any datagram must be either refused or give a time after 1970 in the era nearest
// the local clock, and nothing may be read beyond the datagram.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "progression/Network.h"

namespace {

// The seeds answer a request stamped with this transmit timestamp, made at this local time.
constexpr uint64_t sent = 0xE9A1B2C3D4E5F607u;
constexpr int64_t local_time = 1750000000;
constexpr int64_t half_era = int64_t{1} << 31;

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // A copy of exactly the datagram's size, so that any read past it is caught.
    const std::vector<uint8_t> datagram(data, data + size);
    const auto reply =
        tavelorn::Network::parseTimeReply(datagram.data(), datagram.size(), sent, local_time);
    if (reply.refusal.empty() &&
        (reply.time <= 0 || size < 48 || reply.time < local_time - half_era ||
         reply.time >= local_time + half_era || !reply.answersUs)) {
        std::abort();
    }
    if (!reply.refusal.empty() && reply.time != 0) {
        std::abort();
    }
    return 0;
}
