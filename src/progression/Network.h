#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <utility>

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
    /// main-thread queue, in a later frame. With a fixed server time (fixedServerTime()) no
    /// server is asked: that time is delivered as received.
    static void requestTime(Callback callback);
    static void requestTime(const TimeServer& server, Callback callback);

    /// The exchange itself, returning what requestTime delivers. Blocks up to the time-out after
    /// the name is resolved. The request carries the local time as its transmit timestamp. Only
    /// a datagram from the server's address and port that answers that request counts as its
    /// reply; others are logged and skipped while the time-out lasts.
    static std::pair<NetworkResult, long> exchangeTime(const TimeServer& server);

    /// What a datagram from the time server comes to.
    struct TimeReply {
        /// The server time, Unix seconds; above 0 when taken.
        int64_t time = 0;
        /// Why it is not taken, worded to follow "the reply from HOST"; empty when taken.
        std::string refusal;
        /// False for a datagram that is not the answer to our request (an old or forged one),
        /// which the exchange skips while the time-out lasts.
        bool answersUs = true;
    };

    /// Checks an NTP reply to the request whose transmit timestamp was `sent` (the 8 bytes as a
    /// big-endian number), made when the local clock read `localTime` (Unix seconds). Taken:
    /// a whole server reply (48 bytes or more, mode 4 or 5) whose originate timestamp is `sent`,
    /// from a synchronised server (leap indicator not 3, stratum 1 to 15), with receive and
    /// transmit timestamps set, whose receive time lies after 1970. The time is the integer
    /// seconds of the receive timestamp, in the NTP era nearest the local clock.
    static TimeReply parseTimeReply(const uint8_t* data, size_t size, uint64_t sent,
                                    int64_t localTime);

    /// The big-endian 32-bit value at bytes[offset..offset+3].
    static uint32_t read32(const uint8_t* bytes, size_t offset);
    /// The big-endian 64-bit value at bytes[offset..offset+7].
    static uint64_t read64(const uint8_t* bytes, size_t offset);
    /// The seconds of the NTP timestamp at `offset` as Unix seconds, in the era (136 years from
    /// 1900, 2036, ...) that puts them nearest `localTime`.
    static int64_t readTimeStamp(const uint8_t* bytes, size_t offset, int64_t localTime);
    /// The NTP timestamp of a moment, as sent on the wire (seconds since 1900 modulo 2^32, then
    /// the fraction of a second).
    static uint64_t toTimeStamp(std::chrono::system_clock::time_point moment);
    /// Nothing to do: kept for callers of the old interface.
    static void ntpdate() {}

    /// The time server setting: setTimeServer's value, else $TAVELORN_TIME_SERVER when set and
    /// not empty, else default_time_server.
    static std::string timeServer();
    /// Overrides the time server (the command line); empty restores the default.
    static void setTimeServer(const std::string& host);
    /// $TAVELORN_SERVER_TIME, Unix seconds, when it holds a positive number: a developer's
    /// stand-in for the time server (review pictures of an open shop on a machine without
    /// network); 0 otherwise.
    static long fixedServerTime();
};

} // namespace tavelorn
