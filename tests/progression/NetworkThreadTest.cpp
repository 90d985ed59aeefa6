#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <functional>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "engine/base/scheduling/MainThreadQueue.h"
#include "progression/Network.h"
#include "support/LogCapture.h"

namespace tavelorn {
namespace {

using Reply = std::vector<uint8_t>;

/// A server reply (mode 4) whose receive timestamp holds `seconds` (from 1900).
Reply serverReply(uint32_t seconds, uint8_t mode = 4, bool transmit = true) {
    Reply reply(48, 0);
    reply[0] = static_cast<uint8_t>(0x20 | mode);
    for (int i = 0; i < 4; ++i) {
        reply[32 + i] = static_cast<uint8_t>(seconds >> (24 - 8 * i));
    }
    if (transmit) {
        reply[40] = 0xE9;
        reply[44] = 0x01;
    }
    return reply;
}

/// A UDP socket on loopback, on a port of the system's choosing.
class UdpSocket {
public:
    UdpSocket() : fd_(socket(AF_INET, SOCK_DGRAM, 0)) {
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        bind(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address);
        socklen_t size = sizeof address_;
        getsockname(fd_, reinterpret_cast<sockaddr*>(&address_), &size);
        timeval timeout{2, 0};
        setsockopt(fd_, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
    }
    ~UdpSocket() { close(fd_); }
    UdpSocket(const UdpSocket&) = delete;
    UdpSocket& operator=(const UdpSocket&) = delete;

    uint16_t port() const { return ntohs(address_.sin_port); }

    /// Waits for one datagram; returns it and where it came from.
    Reply receive(sockaddr_in& from) const {
        std::array<uint8_t, 2048> buffer{};
        socklen_t size = sizeof from;
        const ssize_t got = recvfrom(fd_, buffer.data(), buffer.size(), 0,
                                     reinterpret_cast<sockaddr*>(&from), &size);
        return got < 0 ? Reply() : Reply(buffer.begin(), buffer.begin() + got);
    }

    void send(const Reply& datagram, const sockaddr_in& to) const {
        sendto(fd_, datagram.data(), datagram.size(), 0, reinterpret_cast<const sockaddr*>(&to),
               sizeof to);
    }

private:
    int fd_;
    sockaddr_in address_{};
};

/// A time server on loopback that answers one request as the test says.
class TimeServerFixture {
public:
    /// `answer` runs on the server's thread with the request and its sender.
    explicit TimeServerFixture(
        std::function<void(const Reply&, const sockaddr_in&, const TimeServerFixture&)> answer)
        : thread_([this, answer = std::move(answer)] {
              sockaddr_in from{};
              request_ = socket_.receive(from);
              if (!request_.empty()) {
                  answer(request_, from, *this);
              }
          }) {}
    ~TimeServerFixture() { thread_.join(); }

    Network::TimeServer server(std::chrono::milliseconds timeout) const {
        return Network::TimeServer{"127.0.0.1", socket_.port(), timeout};
    }

    const UdpSocket& socket() const { return socket_; }
    const UdpSocket& otherSocket() const { return other_; }
    /// What the client sent; read after the exchange.
    const Reply& request() const { return request_; }

private:
    UdpSocket socket_;
    UdpSocket other_;
    Reply request_;
    std::thread thread_;
};

TEST(NetworkThreadTest, AnswersFromTheLoopbackServer) {
    struct Case {
        const char* name;
        std::function<void(const Reply&, const sockaddr_in&, const TimeServerFixture&)> answer;
        NetworkResult result;
        long time;
        const char* logged;
    };
    const auto reply = [](Reply datagram) {
        return [datagram](const Reply&, const sockaddr_in& from, const TimeServerFixture& f) {
            f.socket().send(datagram, from);
        };
    };
    const Case cases[] = {
        {"a good reply", reply(serverReply(3000000000u)), NetworkResult::Received, 791011200, ""},
        {"a broadcast reply", reply(serverReply(3000000000u, 5)), NetworkResult::Received,
         791011200, ""},
        {"the epoch itself", reply(serverReply(2208988800u)), NetworkResult::Received, 0, ""},
        {"a second before the epoch", reply(serverReply(2208988799u)), NetworkResult::Received, 0,
         ""},
        {"a long reply", reply([] {
             Reply r = serverReply(3000000000u);
             r.resize(200, 7);
             return r;
         }()),
         NetworkResult::Received, 791011200, ""},
        {"a short reply", reply([] {
             Reply r = serverReply(3000000000u);
             r.resize(47);
             return r;
         }()),
         NetworkResult::Failed, 0, "is not a whole time reply (47 bytes)"},
        {"a client packet", reply(serverReply(3000000000u, 3)), NetworkResult::Failed, 0,
         "is not a whole time reply"},
        {"no transmit time", reply(serverReply(3000000000u, 4, false)), NetworkResult::Failed, 0,
         "is not a whole time reply"},
        {"a silent server", [](const Reply&, const sockaddr_in&, const TimeServerFixture&) {},
         NetworkResult::Failed, 0, "no time reply from 127.0.0.1"},
        {"a reply from another port only",
         [](const Reply&, const sockaddr_in& from, const TimeServerFixture& f) {
             f.otherSocket().send(serverReply(3000000000u), from);
         },
         NetworkResult::Failed, 0, "ignored a datagram from 127.0.0.1"},
        {"a stray datagram, then the reply",
         [](const Reply&, const sockaddr_in& from, const TimeServerFixture& f) {
             f.otherSocket().send(serverReply(3100000000u), from);
             f.socket().send(serverReply(3000000000u), from);
         },
         NetworkResult::Received, 791011200, "ignored a datagram"},
    };
    for (const Case& c : cases) {
        testsupport::LogCapture log;
        const auto started = std::chrono::steady_clock::now();
        std::pair<NetworkResult, long> outcome;
        Reply request;
        {
            TimeServerFixture fixture(c.answer);
            outcome = Network::exchangeTime(fixture.server(std::chrono::milliseconds(300)));
        }
        const auto took = std::chrono::steady_clock::now() - started;
        EXPECT_EQ(outcome.first, c.result) << c.name;
        EXPECT_EQ(outcome.second, c.time) << c.name;
        if (*c.logged != '\0') {
            EXPECT_TRUE(log.contains(c.logged)) << c.name;
        }
        if (c.result == NetworkResult::Failed && std::string(c.logged).find("no time") == 0) {
            EXPECT_GE(took, std::chrono::milliseconds(300)) << c.name;
        }
    }
}

TEST(NetworkThreadTest, SendsOneVersionOneRequest) {
    Reply request;
    {
        TimeServerFixture fixture(
            [&request](const Reply& got, const sockaddr_in& from, const TimeServerFixture& f) {
                request = got;
                f.socket().send(serverReply(3000000000u), from);
            });
        Network::exchangeTime(fixture.server(std::chrono::milliseconds(1000)));
    }
    ASSERT_EQ(request.size(), 48u);
    EXPECT_EQ(request[0], 0x08);
    for (size_t i = 1; i < request.size(); ++i) {
        EXPECT_EQ(request[i], 0) << i;
    }
}

TEST(NetworkThreadTest, AnUnknownHostReportsCodeZero) {
    testsupport::LogCapture log;
    for (const char* host : {"no-such-host.invalid", ""}) {
        const auto outcome = Network::exchangeTime({host, 123, std::chrono::milliseconds(300)});
        EXPECT_EQ(outcome.first, NetworkResult::HostNotFound) << host;
        EXPECT_EQ(outcome.second, 0) << host;
    }
    EXPECT_TRUE(log.contains("Network: error, no such host!"));
}

TEST(NetworkThreadTest, TheResultArrivesThroughTheMainThreadQueue) {
    engine::MainThreadQueue::instance().clear();
    NetworkResult result = NetworkResult::Failed;
    long time = -1;
    std::thread::id calledOn;
    {
        TimeServerFixture fixture(
            [](const Reply&, const sockaddr_in& from, const TimeServerFixture& f) {
                f.socket().send(serverReply(3000000000u), from);
            });
        std::thread requester([&] {
            Network::requestTime(fixture.server(std::chrono::milliseconds(1000)),
                                 [&](NetworkResult r, long t) {
                                     result = r;
                                     time = t;
                                     calledOn = std::this_thread::get_id();
                                 });
        });
        requester.join();
    }
    EXPECT_EQ(time, -1);
    EXPECT_EQ(engine::MainThreadQueue::instance().drain(), 1u);
    EXPECT_EQ(result, NetworkResult::Received);
    EXPECT_EQ(time, 791011200);
    EXPECT_EQ(calledOn, std::this_thread::get_id());
}

TEST(NetworkThreadTest, TimeServerSetting) {
    Network::setTimeServer("time.example.org");
    EXPECT_EQ(Network::timeServer(), "time.example.org");
    Network::setTimeServer("");
    const char* environment = std::getenv("TAVELORN_TIME_SERVER");
    EXPECT_EQ(Network::timeServer(), environment != nullptr && *environment != '\0'
                                         ? std::string(environment)
                                         : std::string(Network::default_time_server));
}

TEST(NetworkThreadTest, ReplyFields) {
    const Reply reply = serverReply(3000000000u);
    EXPECT_EQ(Network::read32(reply.data(), 32), 3000000000u);
    EXPECT_EQ(Network::readTimeStamp(reply.data(), 32), 791011200);
    EXPECT_EQ(Network::parseTimeReply(reply.data(), reply.size()), 791011200L);
    EXPECT_FALSE(Network::parseTimeReply(nullptr, 48));
    EXPECT_FALSE(Network::parseTimeReply(reply.data(), 0));
}

} // namespace
} // namespace tavelorn
