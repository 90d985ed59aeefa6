#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "progression/NetworkResult.h"

namespace tavelorn {

/// The shop's clock source: one NTP exchange (UDP) with a public time server.
class Network {
public:
    using Callback = std::function<void(NetworkResult result, long time)>;

    struct TimeServer {
        std::string host;
        uint16_t port = 123;
        /// For the send and for the reply.
        std::chrono::milliseconds timeout{5000};
    };

    static constexpr const char* default_time_server = "pool.ntp.org";

    /// Asks the time server of the setting (timeServer()) for the time, on the calling thread,
    /// and delivers the result to `callback` on the main thread, through the engine's
    /// main-thread queue, in a later frame.
    static void requestTime(Callback callback);
    static void requestTime(const TimeServer& server, Callback callback);

    /// The exchange itself, returning what requestTime delivers. Blocks up to the time-out after
    /// the name is resolved. Only a datagram from the server's address and port counts as its
    /// reply; others are logged and skipped while the time-out lasts.
    static std::pair<NetworkResult, long> exchangeTime(const TimeServer& server);

    /// The server time of an NTP reply, Unix seconds (the integer seconds of its receive
    /// timestamp, 0 when that comes out zero or negative), or nothing when the datagram is not
    /// a whole server reply: shorter than 48 bytes, not mode 4 (server) or 5 (broadcast), or
    /// with a zero transmit timestamp.
    static std::optional<long> parseTimeReply(const uint8_t* data, size_t size);

    /// The big-endian 32-bit value at bytes[offset..offset+3].
    static uint32_t read32(const uint8_t* bytes, size_t offset);
    /// read32 counted from 1970 instead of 1900.
    static int64_t readTimeStamp(const uint8_t* bytes, size_t offset);
    /// Nothing to do: kept for callers of the old interface.
    static void ntpdate() {}

    /// The time server setting: setTimeServer's value, else $TAVELORN_TIME_SERVER when set and
    /// not empty, else default_time_server.
    static std::string timeServer();
    /// Overrides the time server (the command line); empty restores the default.
    static void setTimeServer(const std::string& host);
};

} // namespace tavelorn
