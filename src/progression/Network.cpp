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
#include <mutex>

#include "engine/base/log/Log.h"
#include "engine/base/scheduling/MainThreadQueue.h"

namespace tavelorn {

namespace {

constexpr size_t request_size = 48;
constexpr size_t reply_buffer_size = 1024;
// Seconds from 1900, where NTP counts from, to 1970.
constexpr uint32_t ntp_to_unix = 2208988800u;

std::mutex time_server_mutex;
std::string time_server_override;

const std::string& environmentTimeServer() {
    static const std::string host = [] {
        const char* value = std::getenv("TAVELORN_TIME_SERVER");
        return std::string(value != nullptr ? value : "");
    }();
    return host;
}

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

bool setTimeout(int fd, int option, std::chrono::microseconds timeout) {
    // A zero time-out would mean "wait for ever".
    const auto micros = std::max<int64_t>(timeout.count(), 1000);
    timeval value{};
    value.tv_sec = static_cast<time_t>(micros / 1000000);
    value.tv_usec = static_cast<suseconds_t>(micros % 1000000);
    return setsockopt(fd, SOL_SOCKET, option, &value, sizeof value) == 0;
}

std::string describe(const sockaddr_in& address) {
    char text[INET_ADDRSTRLEN] = "?";
    inet_ntop(AF_INET, &address.sin_addr, text, sizeof text);
    return std::string(text) + ":" + std::to_string(ntohs(address.sin_port));
}

std::pair<NetworkResult, long> failed() {
    return {NetworkResult::Failed, 0};
}

} // namespace

uint32_t Network::read32(const uint8_t* bytes, size_t offset) {
    return static_cast<uint32_t>(bytes[offset]) << 24 |
           static_cast<uint32_t>(bytes[offset + 1]) << 16 |
           static_cast<uint32_t>(bytes[offset + 2]) << 8 | static_cast<uint32_t>(bytes[offset + 3]);
}

int64_t Network::readTimeStamp(const uint8_t* bytes, size_t offset) {
    return static_cast<int64_t>(read32(bytes, offset)) - static_cast<int64_t>(ntp_to_unix);
}

std::optional<long> Network::parseTimeReply(const uint8_t* data, size_t size) {
    if (data == nullptr || size < request_size) {
        return std::nullopt;
    }
    const int mode = data[0] & 0x07;
    if (mode != 4 && mode != 5) {
        return std::nullopt;
    }
    if (std::all_of(data + 40, data + 48, [](uint8_t b) { return b == 0; })) {
        return std::nullopt;
    }
    // 32-bit arithmetic, as the shop's clock has always counted.
    const auto seconds = static_cast<int32_t>(read32(data, 32) - ntp_to_unix);
    return seconds > 0 ? static_cast<long>(seconds) : 0L;
}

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

void Network::setTimeServer(const std::string& host) {
    std::lock_guard lock(time_server_mutex);
    time_server_override = host;
}

void Network::requestTime(Callback callback) {
    requestTime(TimeServer{timeServer()}, callback);
}

void Network::requestTime(const TimeServer& server, Callback callback) {
    const auto [result, time] = exchangeTime(server);
    engine::MainThreadQueue::instance().post(
        [callback = std::move(callback), result = result, time = time] {
            if (callback) {
                callback(result, time);
            }
        });
}

std::pair<NetworkResult, long> Network::exchangeTime(const TimeServer& server) {
    uint8_t request[request_size] = {};
    // Leap indicator 0, version 1, mode 0: what every NTP server has answered so far.
    request[0] = 0x08;

    addrinfo hints{};
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_DGRAM;
    addrinfo* found = nullptr;
    if (server.host.empty() || getaddrinfo(server.host.c_str(), nullptr, &hints, &found) != 0 ||
        found == nullptr) {
        engine::log("Network: error, no such host!");
        return {NetworkResult::HostNotFound, 0};
    }
    sockaddr_in address{};
    std::memcpy(&address, found->ai_addr, sizeof address);
    freeaddrinfo(found);
    address.sin_port = htons(server.port);

    const Socket socket(::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0));
    if (socket.fd() < 0) {
        engine::log("Network: cannot open a socket: %s", std::strerror(errno));
        return failed();
    }
    if (!setTimeout(socket.fd(), SO_RCVTIMEO, server.timeout) ||
        !setTimeout(socket.fd(), SO_SNDTIMEO, server.timeout)) {
        engine::log("Network: set socket options failed");
        return failed();
    }
    if (sendto(socket.fd(), request, sizeof request, 0, reinterpret_cast<sockaddr*>(&address),
               sizeof address) != static_cast<ssize_t>(sizeof request)) {
        engine::log("Network: sending the time request to %s failed: %s", describe(address).c_str(),
                    std::strerror(errno));
        return failed();
    }

    const auto deadline = std::chrono::steady_clock::now() + server.timeout;
    uint8_t reply[reply_buffer_size];
    for (;;) {
        sockaddr_in from{};
        socklen_t fromSize = sizeof from;
        const ssize_t size = recvfrom(socket.fd(), reply, sizeof reply, 0,
                                      reinterpret_cast<sockaddr*>(&from), &fromSize);
        if (size < 0) {
            if (errno == EAGAIN || errno == EWOULDBLOCK) {
                engine::log("Network: no time reply from %s within %lld ms",
                            describe(address).c_str(),
                            static_cast<long long>(server.timeout.count()));
            } else {
                engine::log("Network: receiving the time reply failed: %s", std::strerror(errno));
            }
            return failed();
        }
        // Anyone can send a datagram to our port; only the server's own counts.
        if (fromSize != sizeof from || from.sin_family != AF_INET ||
            from.sin_addr.s_addr != address.sin_addr.s_addr || from.sin_port != address.sin_port) {
            engine::log("Network: ignored a datagram from %s", describe(from).c_str());
            const auto left = std::chrono::duration_cast<std::chrono::microseconds>(
                deadline - std::chrono::steady_clock::now());
            if (left.count() <= 0 || !setTimeout(socket.fd(), SO_RCVTIMEO, left)) {
                engine::log("Network: no time reply from %s within %lld ms",
                            describe(address).c_str(),
                            static_cast<long long>(server.timeout.count()));
                return failed();
            }
            continue;
        }
        const auto time = parseTimeReply(reply, static_cast<size_t>(size));
        if (!time) {
            engine::log("Network: the reply from %s is not a whole time reply (%zd bytes)",
                        describe(address).c_str(), size);
            return failed();
        }
        return {NetworkResult::Received, *time};
    }
}

} // namespace tavelorn
