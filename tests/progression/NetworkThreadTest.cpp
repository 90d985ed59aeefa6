/*
 * Runs the time client against small UDP servers on loopback and checks how it builds requests,
 * reads replies and reports results. A TimeServerFixture takes one request on its own thread and
 * lets the test's callback answer; leaving its scope joins that thread, which the tests rely on
 * before they read what the callback wrote. Later tests skip the sockets and hand reply bytes
 * straight to the parser with a fixed send stamp and local clock. A reply has 48 bytes, with the
 * originate timestamp at 24, receive at 32 and transmit at 40; the expected time comes from the
 * receive one.
 */
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "engine/base/scheduling/MainThreadQueue.h"
#include "progression/Network.h"
#include "support/LogCapture.h"

namespace tavelorn {
namespace {

using Reply = std::vector<uint8_t>;

// Writes the most significant byte first, the order used on the wire: 2208988800 is 0x83AA7E80 and
// becomes 83 AA 7E 80. The vector must already reach offset + 4, as indexing does not grow it.
void put32(Reply& bytes, size_t offset, uint32_t value) {
    for (size_t i = 0; i < 4; ++i) {
        bytes[offset + i] = static_cast<uint8_t>(value >> (24 - 8 * i));
    }
}

void put64(Reply& bytes, size_t offset, uint64_t value) {
    // The high half goes first, so the eight bytes as a whole are big-endian; the cast in the
    // second call keeps the low 32 bits.
    put32(bytes, offset, static_cast<uint32_t>(value >> 32));
    put32(bytes, offset + 4, static_cast<uint32_t>(value));
}

/// A server reply (mode 4, stratum 2) whose receive timestamp holds `seconds` (from 1900).
Reply serverReply(uint32_t seconds, uint8_t mode = 4, bool transmit = true) {
    Reply reply(48, 0);
    // 0x20 sets version 4 with leap bits 0, and the low three bits take the mode, so a server
    // reply starts with 0x24 and a broadcast one with 0x25.
    reply[0] = static_cast<uint8_t>(0x20 | mode);
    reply[1] = 2;
    put32(reply, 32, seconds);
    // The client wants a transmit timestamp that is not zero; which value it has does not affect
    // the expected time.
    if (transmit) {
        reply[40] = 0xE9;
        reply[44] = 0x01;
    }
    return reply;
}

/// `reply` as the answer to `request`: its originate timestamp is the request's transmit one.
Reply answering(const Reply& request, Reply reply) {
    // The sizes are checked so that the copy stays inside both vectors. A 47-byte reply still gets
    // the echo, so its length is the only thing wrong with it.
    if (request.size() >= 48 && reply.size() >= 32) {
        std::copy(request.begin() + 40, request.begin() + 48, reply.begin() + 24);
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
        // The port is still 0 here, which makes the system pick a free one; getsockname then tells
        // which. The fatal ASSERT macros do not compile in a constructor, hence EXPECT.
        EXPECT_EQ(bind(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address), 0)
            << "cannot bind a loopback socket: " << std::strerror(errno);
        socklen_t size = sizeof address_;
        getsockname(fd_, reinterpret_cast<sockaddr*>(&address_), &size);
        // Ends a receive after 2 seconds, so that a server thread whose client never sends can
        // finish and be joined.
        timeval timeout{2, 0};
        setsockopt(fd_, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
    }
    ~UdpSocket() { close(fd_); }
    // The destructor closes the descriptor, so a copy would close it a second time.
    UdpSocket(const UdpSocket&) = delete;
    UdpSocket& operator=(const UdpSocket&) = delete;

    uint16_t port() const { return ntohs(address_.sin_port); }

    /// Waits for one datagram; returns it and where it came from.
    Reply receive(sockaddr_in& from) const {
        std::array<uint8_t, 2048> buffer{};
        socklen_t size = sizeof from;
        const ssize_t got = recvfrom(fd_, buffer.data(), buffer.size(), 0,
                                     reinterpret_cast<sockaddr*>(&from), &size);
        // A timeout or an error gives an empty reply, which the fixture takes as no request.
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
              // The thread serves one request at most and then ends; if none arrives in time, the
              // callback is not run.
              sockaddr_in from{};
              request_ = socket_.receive(from);
              if (!request_.empty()) {
                  answer(request_, from, *this);
              }
          }) {}
    // Joins before the members are destroyed, since the thread uses the sockets and request_.
    ~TimeServerFixture() { thread_.join(); }

    Network::TimeServer server(std::chrono::milliseconds timeout) const {
        return Network::TimeServer{"127.0.0.1", socket_.port(), timeout};
    }

    const UdpSocket& socket() const { return socket_; }
    // Has a port of its own, so what it sends reaches the client from an address that was not
    // asked.
    const UdpSocket& otherSocket() const { return other_; }
    /// What the client sent; read after the exchange.
    const Reply& request() const { return request_; }

private:
    UdpSocket socket_;
    UdpSocket other_;
    Reply request_;
    // Must stay the last member: members are initialised in declaration order, and the thread
    // starts using the others at once.
    std::thread thread_;
};

TEST(NetworkThreadTest, AnswersFromTheLoopbackServer) {
    using Answer = std::function<void(const Reply&, const sockaddr_in&, const TimeServerFixture&)>;
    struct Case {
        const char* name;
        Answer answer;
        NetworkResult result;
        long time;
        const char* logged;
        const char* alsoLogged = "";
    };
    // Answers the request as a server does, echoing its transmit timestamp.
    const auto reply = [](const Reply& datagram) -> Answer {
        // Captures the datagram by value, since the answer runs later on the server's thread, when
        // the temporary passed in is gone.
        return
            [datagram](const Reply& request, const sockaddr_in& from, const TimeServerFixture& f) {
                f.socket().send(answering(request, datagram), from);
            };
    };
    // Takes the datagram by value, so `good` stays intact for the other cases.
    const auto changed = [](Reply datagram, const std::function<void(Reply&)>& change) {
        change(datagram);
        return datagram;
    };
    // Sent without the echo, as an old or forged reply would be.
    const auto forged = [](const Reply& datagram) -> Answer {
        return [datagram](const Reply&, const sockaddr_in& from, const TimeServerFixture& f) {
            f.socket().send(datagram, from);
        };
    };
    // 3000000000 seconds from 1900, less the 2208988800 between 1900 and 1970, gives the 791011200
    // expected below.
    const Reply good = serverReply(3000000000u);
    const Case cases[] = {
        {"a good reply", reply(good), NetworkResult::Received, 791011200, ""},
        {"a broadcast reply", reply(serverReply(3000000000u, 5)), NetworkResult::Received,
         791011200, ""},
        // Today's clock is nearer 2036 than 1900.
        {"a reply from after 2036", reply(serverReply(10)), NetworkResult::Received, 2085978506,
         ""},
        {"the epoch itself", reply(serverReply(2208988800u)), NetworkResult::Failed, 0,
         "holds a time at or before 1970"},
        {"a second before the epoch", reply(serverReply(2208988799u)), NetworkResult::Failed, 0,
         "holds a time at or before 1970"},
        {"a zero receive time", reply(serverReply(0)), NetworkResult::Failed, 0, "holds no time"},
        {"an unsynchronised server", reply(changed(good, [](Reply& r) { r[0] |= 0xC0; })),
         NetworkResult::Failed, 0, "says its clock is unsynchronised"},
        {"a kiss-o'-death",
         reply(changed(good,
                       [](Reply& r) {
                           // Stratum 0 marks a kiss-o'-death, whose four-letter code sits in bytes
                           // 12 to 15 without a terminating zero.
                           r[1] = 0;
                           std::copy_n("RATE", 4, r.begin() + 12);
                       })),
         NetworkResult::Failed, 0, "is a kiss-o'-death (RATE)"},
        {"stratum 16", reply(changed(good, [](Reply& r) { r[1] = 16; })), NetworkResult::Failed, 0,
         "has stratum 16"},
        {"a long reply", reply([] {
             Reply r = serverReply(3000000000u);
             // Fills bytes 48 to 199 with 7; the time must still come from the first 48.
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
         [](const Reply& request, const sockaddr_in& from, const TimeServerFixture& f) {
             // The echo is right and only the source port is wrong, so the sender check alone must
             // keep this out.
             f.otherSocket().send(answering(request, serverReply(3000000000u)), from);
         },
         NetworkResult::Failed, 0, "ignored a datagram from 127.0.0.1"},
        {"a stray datagram, then the reply",
         [](const Reply& request, const sockaddr_in& from, const TimeServerFixture& f) {
             // This datagram would give 891011200 if taken; expecting 791011200 shows that the
             // client passed it over and went on waiting.
             f.otherSocket().send(answering(request, serverReply(3100000000u)), from);
             f.socket().send(answering(request, serverReply(3000000000u)), from);
         },
         NetworkResult::Received, 791011200, "ignored a datagram"},
        {"a reply that does not answer the request", forged(good), NetworkResult::Failed, 0,
         "no time reply from 127.0.0.1", "that does not answer our request"},
        {"a forged kiss-o'-death, then the reply",
         [](const Reply& request, const sockaddr_in& from, const TimeServerFixture& f) {
             // The kiss comes from the right socket but lacks the echo. Believing it would give
             // Failed, so Received shows that a missing echo outweighs the stratum.
             Reply kiss = serverReply(3100000000u);
             kiss[1] = 0;
             f.socket().send(kiss, from);
             f.socket().send(answering(request, serverReply(3000000000u)), from);
         },
         NetworkResult::Received, 791011200, "that does not answer our request"},
    };
    for (const Case& c : cases) {
        testsupport::LogCapture log;
        const auto started = std::chrono::steady_clock::now();
        std::pair<NetworkResult, long> outcome;
        {
            // The inner scope ends the server thread before the time is taken and the outcome is
            // checked.
            TimeServerFixture fixture(c.answer);
            outcome = Network::exchangeTime(fixture.server(std::chrono::milliseconds(300)));
        }
        const auto took = std::chrono::steady_clock::now() - started;
        EXPECT_EQ(outcome.first, c.result) << c.name;
        EXPECT_EQ(outcome.second, c.time) << c.name;
        for (const char* line : {c.logged, c.alsoLogged}) {
            if (*line != '\0') {
                EXPECT_TRUE(log.contains(line)) << c.name << ": " << line;
            }
        }
        // Picks the cases whose expected line begins with "no time": the silent server and the
        // reply without the echo. Both must use up the whole 300 ms, so a datagram that is not our
        // answer does not end the wait early. "holds no time" does not match, as the words are not
        // at position 0.
        if (std::string(c.logged).find("no time") == 0) {
            EXPECT_GE(took, std::chrono::milliseconds(300)) << c.name;
        }
    }
}

TEST(NetworkThreadTest, SendsOneVersionOneRequestStampedWithTheLocalTime) {
    Reply request;
    const auto before = std::chrono::system_clock::now();
    {
        TimeServerFixture fixture(
            [&request](const Reply& got, const sockaddr_in& from, const TimeServerFixture& f) {
                // Written on the server's thread; the fixture's destructor joins it before the
                // checks read the copy.
                request = got;
                f.socket().send(answering(got, serverReply(3000000000u)), from);
            });
        Network::exchangeTime(fixture.server(std::chrono::milliseconds(1000)));
    }
    const auto after = std::chrono::system_clock::now();
    // Fatal, because the checks below read up to byte 47.
    ASSERT_EQ(request.size(), 48u);
    // 0x08 is version 1 with leap bits and mode 0. Apart from this byte, only the transmit
    // timestamp in bytes 40 to 47 is filled in.
    EXPECT_EQ(request[0], 0x08);
    for (size_t i = 1; i < 40; ++i) {
        EXPECT_EQ(request[i], 0) << i;
    }
    const uint64_t stamp = Network::read64(request.data(), 40);
    // The clock was read on both sides of the exchange, so the stamp has to lie between the two
    // readings, ends included.
    EXPECT_GE(stamp, Network::toTimeStamp(before));
    EXPECT_LE(stamp, Network::toTimeStamp(after));
}

TEST(NetworkThreadTest, AnUnknownHostReportsCodeZero) {
    testsupport::LogCapture log;
    // The .invalid top-level domain is reserved, so this name cannot come to exist one day.
    for (const char* host : {"no-such-host.invalid", ""}) {
        const auto outcome = Network::exchangeTime({host, 123, std::chrono::milliseconds(300)});
        EXPECT_EQ(outcome.first, NetworkResult::HostNotFound) << host;
        EXPECT_EQ(outcome.second, 0) << host;
    }
    EXPECT_TRUE(log.contains("Network: error, no such host!"));
}

TEST(NetworkThreadTest, TheResultArrivesThroughTheMainThreadQueue) {
    // The queue is shared by the process, so anything left by an earlier test would spoil the
    // count from drain().
    engine::MainThreadQueue::instance().clear();
    NetworkResult result = NetworkResult::Failed;
    long time = -1;
    std::thread::id calledOn;
    {
        TimeServerFixture fixture(
            [](const Reply& request, const sockaddr_in& from, const TimeServerFixture& f) {
                f.socket().send(answering(request, serverReply(3000000000u)), from);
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
    // Still the starting value: the request has finished, yet its callback waits in the queue
    // until drain() runs it on this thread. -1 differs from the expected time and from the 0 of a
    // failure.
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
    // The fallback depends on the machine's environment, so the expectation is worked out from it;
    // a variable that is set but empty counts as not set.
    const char* environment = std::getenv("TAVELORN_TIME_SERVER");
    EXPECT_EQ(Network::timeServer(), environment != nullptr && *environment != '\0'
                                         ? std::string(environment)
                                         : std::string(Network::default_time_server));
}

// What the parse is given besides the datagram: our request's transmit timestamp and the
// local clock at the time (mid 2025).
constexpr uint64_t sent = 0xE9A1B2C3D4E5F607u;
// Fixed, so that the era chosen does not depend on the machine's clock.
constexpr int64_t today = 1750000000;

/// A good server reply to the request stamped `sent`.
Reply goodReply() {
    Reply reply = serverReply(3000000000u);
    // The parser is later given the same value, which makes this reply count as the answer to our
    // request.
    put64(reply, 24, sent);
    return reply;
}

TEST(NetworkThreadTest, ReplyFields) {
    const Reply reply = goodReply();
    EXPECT_EQ(Network::read32(reply.data(), 32), 3000000000u);
    EXPECT_EQ(Network::read64(reply.data(), 24), sent);
    EXPECT_EQ(Network::readTimeStamp(reply.data(), 32, today), 791011200);
    const auto parsed = Network::parseTimeReply(reply.data(), reply.size(), sent, today);
    EXPECT_EQ(parsed.refusal, "");
    EXPECT_EQ(parsed.time, 791011200);
    // The length is plausible here, so it is the null pointer that must be refused.
    EXPECT_EQ(Network::parseTimeReply(nullptr, 48, sent, today).refusal,
              "is not a whole time reply");
    EXPECT_EQ(Network::parseTimeReply(reply.data(), 0, sent, today).refusal,
              "is not a whole time reply");
}

// 2036-02-07 06:28:16 UTC, where the wire's seconds start again from 0.
constexpr int64_t era_one = 2085978496;

TEST(NetworkThreadTest, TheReplyTimeIsInTheEraNearestTheLocalClock) {
    struct Case {
        const char* name;
        uint32_t seconds;
        uint32_t fraction;
        int64_t localTime;
        int64_t time;
    };
    // The wire holds seconds modulo 2^32, and the reading nearest the local clock is chosen. A
    // wire value of 10 can mean -2208988790 or 2085978506; with the clock at 1750000000 the second
    // is about 336 million seconds away and the first almost 4 billion, so era 1 wins. The case
    // with second 0 has a fraction of 1 because an all-zero timestamp means no time.
    const Case cases[] = {
        {"1995, the local clock in 2025", 3000000000u, 0, today, 791011200},
        {"the last second of era 0, the local clock just before", 0xFFFFFFFFu, 0, era_one - 500,
         era_one - 1},
        {"the last second of era 0, the local clock just after", 0xFFFFFFFFu, 0, era_one + 500,
         era_one - 1},
        {"era 1, the local clock just before", 10, 0, era_one - 500, era_one + 10},
        {"era 1, the local clock just after", 10, 0, era_one + 500, era_one + 10},
        {"era 1, the local clock in 2025", 10, 0, today, era_one + 10},
        {"the first instant of era 1", 0, 1, era_one - 500, era_one},
        // 2099-01-01 read with the local clock at 2100-01-01.
        {"late in era 1", 1984930304u, 0, 4102444800, 4070908800},
        {"a device clock reset to 1970", 3900000000u, 0, 0, 1691011200},
    };
    for (const Case& c : cases) {
        Reply reply = goodReply();
        put32(reply, 32, c.seconds);
        put32(reply, 36, c.fraction);
        const auto parsed = Network::parseTimeReply(reply.data(), reply.size(), sent, c.localTime);
        EXPECT_EQ(parsed.refusal, "") << c.name;
        EXPECT_EQ(parsed.time, c.time) << c.name;
    }
}

TEST(NetworkThreadTest, OnlyASynchronisedAnswerToOurRequestIsTaken) {
    struct Case {
        const char* name;
        std::function<void(Reply&)> change;
        // Empty: taken, with the good reply's time.
        std::string refusal;
        // False for a datagram that answers some other request, which the client skips. The other
        // refusals, even of a short reply, leave it true.
        bool answersUs = true;
    };
    // The top two bits of byte 0 are the leap indicator: 1 and 2 announce a leap second and are
    // accepted, 3 means an unsynchronised clock. The low three bits are the mode, where 4 and 5
    // pass and 3, a client, does not. Flipping one bit of byte 31 is enough to break the match
    // with our request.
    const Case cases[] = {
        {"a good reply", [](Reply&) {}, ""},
        {"a leap second ahead", [](Reply& r) { r[0] |= 0x40; }, ""},
        {"a leap second behind", [](Reply& r) { r[0] |= 0x80; }, ""},
        {"a broadcast reply", [](Reply& r) { r[0] = 0x25; }, ""},
        {"stratum 1", [](Reply& r) { r[1] = 1; }, ""},
        {"stratum 15", [](Reply& r) { r[1] = 15; }, ""},
        {"a client packet", [](Reply& r) { r[0] = 0x23; }, "is not a whole time reply"},
        {"a short reply", [](Reply& r) { r.resize(47); }, "is not a whole time reply"},
        {"no transmit time", [](Reply& r) { put64(r, 40, 0); }, "is not a whole time reply"},
        {"another originate", [](Reply& r) { r[31] ^= 1; }, "does not answer our request", false},
        {"no originate", [](Reply& r) { put64(r, 24, 0); }, "does not answer our request", false},
        {"an unsynchronised server", [](Reply& r) { r[0] |= 0xC0; },
         "says its clock is unsynchronised"},
        {"a kiss-o'-death",
         [](Reply& r) {
             r[1] = 0;
             std::copy_n("DENY", 4, r.begin() + 12);
         },
         "is a kiss-o'-death (DENY)"},
        {"a kiss-o'-death with a code that is not one",
         [](Reply& r) {
             r[1] = 0;
             // A newline and an escape character cannot be part of a code, so the refusal leaves
             // the code out instead of repeating them.
             std::copy_n("\n\x1b[m", 4, r.begin() + 12);
         },
         "is a kiss-o'-death"},
        {"stratum 16", [](Reply& r) { r[1] = 16; }, "has stratum 16, not 1 to 15"},
        {"stratum 255", [](Reply& r) { r[1] = 255; }, "has stratum 255, not 1 to 15"},
        {"a zero receive time", [](Reply& r) { put64(r, 32, 0); }, "holds no time"},
        {"the epoch", [](Reply& r) { put32(r, 32, 2208988800u); },
         "holds a time at or before 1970"},
    };
    for (const Case& c : cases) {
        Reply reply = goodReply();
        c.change(reply);
        const auto parsed = Network::parseTimeReply(reply.data(), reply.size(), sent, today);
        EXPECT_EQ(parsed.refusal, c.refusal) << c.name;
        EXPECT_EQ(parsed.answersUs, c.answersUs) << c.name;
        // A refused reply carries time 0, even where its receive timestamp was good.
        EXPECT_EQ(parsed.time, c.refusal.empty() ? 791011200 : 0) << c.name;
    }
}

TEST(NetworkThreadTest, TimeStampsOnTheWire) {
    using std::chrono::system_clock;
    struct Case {
        system_clock::time_point moment;
        uint64_t stamp;
    };
    // The high 32 bits are seconds from 1900 and the low 32 a binary fraction, so half a second is
    // 0x80000000. At era_one the seconds wrap to 0, since 2085978496 + 2208988800 is 2^32.
    const Case cases[] = {
        {system_clock::time_point(), uint64_t{2208988800u} << 32},
        {system_clock::time_point(std::chrono::milliseconds(1500)),
         uint64_t{2208988801u} << 32 | 0x80000000u},
        {system_clock::time_point(std::chrono::seconds(era_one)), 0},
        {system_clock::time_point(std::chrono::seconds(era_one + 1)), uint64_t{1} << 32},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Network::toTimeStamp(c.moment), c.stamp) << c.moment.time_since_epoch().count();
    }
}

} // namespace
} // namespace tavelorn
