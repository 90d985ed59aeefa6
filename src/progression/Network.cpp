/*
 * Asks an NTP server for the time in one UDP exchange and posts the result to the main thread's
 * queue. A request first looks for a fixed time from the environment, then settles on a host,
 * sends 48 bytes and blocks until an answer or the time-out. The timestamp it sends ties the
 * exchange together, since a reply must echo it to count. A browser build asks the page's own
 * server instead. The host override is shared between threads under a mutex, while the environment
 * settings are read once and kept.
 */
#include "progression/Network.h"

#include <arpa/inet.h>
#include <netdb.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <mutex>
#include <system_error>
#include <utility>

#include "engine/base/log/Log.h"
#include "engine/base/net/OriginTime.h"
#include "engine/base/scheduling/MainThreadQueue.h"

namespace tavelorn {

namespace {

// The NTP header without extensions: the length of the request and the least a reply must have.
constexpr size_t request_size = 48;
constexpr size_t reply_buffer_size = 1024;
// Seconds from 1900, where NTP counts from, to 1970.
constexpr int64_t ntp_to_unix = 2208988800;

std::mutex time_server_mutex;
// Guarded by time_server_mutex; empty means no override.
std::string time_server_override;

const std::string& environmentTimeServer() {
    // Initialised once, at the first call and safely across threads, so a later change to the
    // environment has no effect.
    static const std::string host = [] {
        // NOLINTNEXTLINE(concurrency-mt-unsafe): nothing in the game sets the environment.
        const char* value = std::getenv("TAVELORN_TIME_SERVER");
        return std::string(value != nullptr ? value : "");
    }();
    return host;
}

// A developer's fixed server time, Unix seconds; 0 when none (or not a positive number).
long environmentServerTime() {
    static const long time = [] {
        // NOLINTNEXTLINE(concurrency-mt-unsafe): nothing in the game sets the environment.
        const char* value = std::getenv("TAVELORN_SERVER_TIME");
        if (value == nullptr || *value == '\0') {
            return 0L;
        }
        char* end = nullptr;
        // strtol reports an overflow through errno but does not clear it on success, so an old
        // error would otherwise count against a good value.
        errno = 0;
        const long parsed = std::strtol(value, &end, 10);
        // Each test catches another input: errno an overflow, end == value a text without digits
        // such as "abc", *end a tail as in "12s". The upper limit, 2147483647, applies where long
        // has 64 bits too.
        if (errno != 0 || end == value || *end != '\0' || parsed <= 0 ||
            parsed > std::numeric_limits<int32_t>::max()) {
            engine::log("Network: TAVELORN_SERVER_TIME is not a time in Unix seconds; ignored");
            return 0L;
        }
        return parsed;
    }();
    return time;
}

// Closes its descriptor at the end of the scope, which covers the many early returns of
// exchangeTime. A negative descriptor from a failed open is allowed and left alone. Copying is
// deleted because two owners would close the same number twice.
class Socket {
public:
    explicit Socket(int fd) : fd_(fd) {}
    ~Socket() {
        if (fd_ >= 0) {
            close(fd_);
        }
    }
    Socket(const Socket&) = delete;
    Socket& operator=(const Socket&) = delete;
    int fd() const { return fd_; }

private:
    int fd_;
};

// Splits the time-out because tv_usec must stay below one million: 2500000 microseconds become 2 s
// and 500000. Anything under 1 ms, negative values included, is raised to 1 ms.
bool setTimeout(int fd, int option, std::chrono::microseconds timeout) {
    // A zero time-out would mean "wait for ever".
    const auto micros = std::max<int64_t>(timeout.count(), 1000);
    timeval value{};
    value.tv_sec = static_cast<time_t>(micros / 1000000);
    value.tv_usec = static_cast<suseconds_t>(micros % 1000000);
    return setsockopt(fd, SOL_SOCKET, option, &value, sizeof value) == 0;
}

// inet_ntop writes into the local buffer, so, unlike inet_ntoa, it shares nothing between threads.
std::string describe(const sockaddr_in& address) {
    char text[INET_ADDRSTRLEN] = "?";
    inet_ntop(AF_INET, &address.sin_addr, text, sizeof text);
    return std::string(text) + ":" + std::to_string(ntohs(address.sin_port));
}

std::pair<NetworkResult, long> failed() {
    return {NetworkResult::Failed, 0};
}

} // namespace

// Joins the big-endian bytes one by one, so host byte order and alignment do not matter: 00 00 01
// 02 gives 258. Each byte is widened before the shift, since a plain int shifted by 24 could run
// into the sign bit. The caller must make sure that four bytes follow the offset.
uint32_t Network::read32(const uint8_t* bytes, size_t offset) {
    return static_cast<uint32_t>(bytes[offset]) << 24 |
           static_cast<uint32_t>(bytes[offset + 1]) << 16 |
           static_cast<uint32_t>(bytes[offset + 2]) << 8 | static_cast<uint32_t>(bytes[offset + 3]);
}

// For an NTP timestamp the upper half holds the seconds and the lower half the fraction of a
// second.
uint64_t Network::read64(const uint8_t* bytes, size_t offset) {
    return static_cast<uint64_t>(read32(bytes, offset)) << 32 | read32(bytes, offset + 4);
}

int64_t Network::readTimeStamp(const uint8_t* bytes, size_t offset, int64_t localTime) {
    // The wire keeps the seconds modulo 2^32; the signed 32-bit step from the local clock's own
    // wire seconds lands within 68 years of it, whichever side of an era change either is on.
    const auto localSeconds = static_cast<uint32_t>(static_cast<uint64_t>(localTime) + ntp_to_unix);
    // The unsigned subtraction wraps on purpose: with local wire seconds 4294967290 and 4 in the
    // reply the step is 10, not a jump back of 136 years. The signed cast turns a server behind
    // the local clock into a negative step.
    const auto step = static_cast<int32_t>(read32(bytes, offset) - localSeconds);
    return localTime + step;
}

// Rounds down with floor rather than towards zero, so the rest in micros is not negative even
// before 1970.
uint64_t Network::toTimeStamp(std::chrono::system_clock::time_point moment) {
    const auto seconds = std::chrono::floor<std::chrono::seconds>(moment);
    const auto micros =
        std::chrono::duration_cast<std::chrono::microseconds>(moment - seconds).count();
    const auto wireSeconds = static_cast<uint32_t>(
        static_cast<uint64_t>(seconds.time_since_epoch().count()) + ntp_to_unix);
    // Scales microseconds to units of 1/2^32 s: 500000 becomes 2^31. As micros is below 2^20, the
    // shift by 32 stays within 64 bits.
    return static_cast<uint64_t>(wireSeconds) << 32 |
           (static_cast<uint64_t>(micros) << 32) / 1000000;
}

// Stops at the first failed check and says why in `refusal`; when that stays empty, `time` is set.
// A wrong echo is the case that sets answersUs to false, on which exchangeTime goes on waiting
// instead of giving up.
Network::TimeReply Network::parseTimeReply(const uint8_t* data, size_t size, uint64_t sent,
                                           int64_t localTime) {
    TimeReply reply;
    if (data == nullptr || size < request_size) {
        reply.refusal = "is not a whole time reply";
        return reply;
    }
    // In the NTP header mode 4 is a server's answer and 5 a broadcast. Bytes 40 to 47 hold the
    // transmit timestamp, which a finished reply has filled in.
    const int mode = data[0] & 0x07;
    if ((mode != 4 && mode != 5) || read64(data, 40) == 0) {
        reply.refusal = "is not a whole time reply";
        return reply;
    }
    // Before any other field: a forged reply, kiss-o'-death included, must not end the exchange.
    if (read64(data, 24) != sent) {
        reply.refusal = "does not answer our request";
        reply.answersUs = false;
        return reply;
    }
    // The first byte packs leap indicator, version and mode in 2, 3 and 3 bits: 0xDC is leap 3,
    // version 3, mode 4 and is refused here.
    const int leap = data[0] >> 6;
    if (leap == 3) {
        reply.refusal = "says its clock is unsynchronised";
        return reply;
    }
    const int stratum = data[1];
    if (stratum == 0) {
        reply.refusal = "is a kiss-o'-death";
        // The code is four capitals by rule; anything else is not echoed into the log.
        if (std::all_of(data + 12, data + 16, [](uint8_t c) {
                return (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
            })) {
            reply.refusal += " (" + std::string(data + 12, data + 16) + ")";
        }
        return reply;
    }
    if (stratum > 15) {
        reply.refusal = "has stratum " + std::to_string(stratum) + ", not 1 to 15";
        return reply;
    }
    // Zero stands for "unknown", not for a moment in 1900 or 2036.
    if (read64(data, 32) == 0) {
        reply.refusal = "holds no time";
        return reply;
    }
    // Offset 32 is the receive timestamp, the server's clock when the request came in. Only its
    // whole seconds are used.
    const int64_t time = readTimeStamp(data, 32, localTime);
    if (time <= 0) {
        reply.refusal = "holds a time at or before 1970";
        return reply;
    }
    reply.time = time;
    return reply;
}

// The override comes first, then the environment, then the built-in default. Returns a copy, so
// the caller needs no lock.
std::string Network::timeServer() {
    std::lock_guard lock(time_server_mutex);
    if (!time_server_override.empty()) {
        return time_server_override;
    }
    if (!environmentTimeServer().empty()) {
        return environmentTimeServer();
    }
    return default_time_server;
}

// An empty host removes the override and brings the environment or the default back.
void Network::setTimeServer(const std::string& host) {
    std::lock_guard lock(time_server_mutex);
    time_server_override = host;
}

// A fixed time goes through the same queue as a real reply, so a callback need not tell the two
// apart. Without one the call blocks for the lookup and the exchange, which is why it belongs off
// the main thread.
void Network::requestTime(Callback callback) {
    if (const long fixed = fixedServerTime(); fixed > 0) {
        engine::log("Network: server time fixed at %ld (TAVELORN_SERVER_TIME)", fixed);
        engine::MainThreadQueue::instance().post([callback = std::move(callback), fixed] {
            if (callback) {
                callback(NetworkResult::Received, fixed);
            }
        });
        return;
    }
    requestTime(TimeServer{timeServer()}, std::move(callback));
}

long Network::fixedServerTime() {
    return environmentServerTime();
}

// Does the exchange on the calling thread and posts only the outcome. An empty callback is
// allowed: the exchange still takes place and its result is dropped.
void Network::requestTime(const TimeServer& server, Callback callback) {
    const auto [result, time] = exchangeTime(server);
    engine::MainThreadQueue::instance().post(
        [callback = std::move(callback), result = result, time = time] {
            if (callback) {
                callback(result, time);
            }
        });
}

// server.timeout bounds the sending and the waiting, each on its own, but not the name lookup
// before them. The second value of the pair is 0 unless the result is Received.
std::pair<NetworkResult, long> Network::exchangeTime(const TimeServer& server) {
#ifdef __EMSCRIPTEN__
    // A browser sends no UDP: the page's own server tells the time instead (its Date header).
    if (const auto time = engine::OriginTime::fetch()) {
        engine::log("Network: the time comes from the page's server (HTTP Date), not from %s",
                    server.host.c_str());
        return {NetworkResult::Received, static_cast<long>(*time)};
    }
    engine::log("Network: error, the page's server told no time!");
    return {NetworkResult::Failed, 0};
#endif
    uint8_t request[request_size] = {};
    // Leap indicator 0, version 1, mode 0: what every NTP server has answered so far.
    request[0] = 0x08;

    addrinfo hints{};
    // Restricting the lookup to IPv4 is what makes it right to copy the found address into a
    // sockaddr_in below.
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_DGRAM;
    addrinfo* found = nullptr;
    if (server.host.empty() || getaddrinfo(server.host.c_str(), nullptr, &hints, &found) != 0 ||
        found == nullptr) {
        engine::log("Network: error, no such host!");
        return {NetworkResult::HostNotFound, 0};
    }
    sockaddr_in address{};
    // Only the first address is used. It is copied out because freeaddrinfo releases the whole
    // list.
    std::memcpy(&address, found->ai_addr, sizeof address);
    freeaddrinfo(found);
    address.sin_port = htons(server.port);

    const Socket socket(::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0));
    if (socket.fd() < 0) {
        // This runs on the request thread: the category's message keeps no buffer shared between
        // threads, as strerror's may.
        const int error = errno;
        engine::log("Network: cannot open a socket: %s",
                    std::generic_category().message(error).c_str());
        return failed();
    }
    if (!setTimeout(socket.fd(), SO_RCVTIMEO, server.timeout) ||
        !setTimeout(socket.fd(), SO_SNDTIMEO, server.timeout)) {
        engine::log("Network: set socket options failed");
        return failed();
    }
    // The server echoes our transmit timestamp as its originate timestamp: the proof that a
    // reply answers this request.
    const auto now = std::chrono::system_clock::now();
    const int64_t localTime =
        std::chrono::floor<std::chrono::seconds>(now).time_since_epoch().count();
    const uint64_t sent = toTimeStamp(now);
    for (size_t i = 0; i < 8; ++i) {
        // Most significant byte first, into the transmit timestamp at bytes 40 to 47: i = 0 shifts
        // by 56, i = 7 by 0.
        request[40 + i] = static_cast<uint8_t>(sent >> (56 - 8 * i));
    }
    if (sendto(socket.fd(), request, sizeof request, 0, reinterpret_cast<sockaddr*>(&address),
               sizeof address) != static_cast<ssize_t>(sizeof request)) {
        // Saved before the log call, whose own work may overwrite errno.
        const int error = errno;
        engine::log("Network: sending the time request to %s failed: %s", describe(address).c_str(),
                    std::generic_category().message(error).c_str());
        return failed();
    }

    // One deadline for the whole loop, so stray datagrams cannot renew the wait: with a time-out
    // of 3 s and a stray after 1 s, the next receive gets 2 s. The steady clock keeps a change of
    // the system time out of it.
    const auto deadline = std::chrono::steady_clock::now() + server.timeout;
    const auto noReply = [&] {
        engine::log("Network: no time reply from %s within %lld ms", describe(address).c_str(),
                    static_cast<long long>(server.timeout.count()));
        return failed();
    };
    uint8_t reply[reply_buffer_size];
    for (;;) {
        sockaddr_in from{};
        // recvfrom overwrites this with the real address length, so it is set anew on each turn.
        socklen_t fromSize = sizeof from;
        const ssize_t size = recvfrom(socket.fd(), reply, sizeof reply, 0,
                                      reinterpret_cast<sockaddr*>(&from), &fromSize);
        if (size < 0) {
            // This is how recvfrom reports that SO_RCVTIMEO ran out.
            if (errno == EAGAIN || errno == EWOULDBLOCK) {
                return noReply();
            }
            const int error = errno;
            engine::log("Network: receiving the time reply failed: %s",
                        std::generic_category().message(error).c_str());
            return failed();
        }
        // Anyone can send a datagram to our port; only the server's own answer counts.
        const bool fromServer = fromSize == sizeof from && from.sin_family == AF_INET &&
                                from.sin_addr.s_addr == address.sin_addr.s_addr &&
                                from.sin_port == address.sin_port;
        TimeReply parsed;
        if (fromServer) {
            parsed = parseTimeReply(reply, static_cast<size_t>(size), sent, localTime);
        }
        if (!fromServer || !parsed.answersUs) {
            if (fromServer) {
                engine::log("Network: ignored a reply from %s that %s", describe(from).c_str(),
                            parsed.refusal.c_str());
            } else {
                engine::log("Network: ignored a datagram from %s", describe(from).c_str());
            }
            const auto left = std::chrono::duration_cast<std::chrono::microseconds>(
                deadline - std::chrono::steady_clock::now());
            // The remaining time is tested first because setTimeout would raise zero or less to 1
            // ms and let the loop run past its deadline.
            if (left.count() <= 0 || !setTimeout(socket.fd(), SO_RCVTIMEO, left)) {
                return noReply();
            }
            continue;
        }
        if (!parsed.refusal.empty()) {
            engine::log("Network: the reply from %s %s (%zd bytes)", describe(address).c_str(),
                        parsed.refusal.c_str(), size);
            return failed();
        }
        // Matters where long has 32 bits: 2147483648 would not survive the cast below. With a
        // 64-bit long the test is never true.
        if (parsed.time > std::numeric_limits<long>::max()) {
            engine::log("Network: the time from %s, %lld, is beyond what this build counts",
                        describe(address).c_str(), static_cast<long long>(parsed.time));
            return failed();
        }
        return {NetworkResult::Received, static_cast<long>(parsed.time)};
    }
}

} // namespace tavelorn
