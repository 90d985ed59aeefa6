// The SDL2_mixer backend on SDL's dummy driver, which mixes in real time on its own audio
// thread: voices decoded at load and voices streamed while they play behave the same.
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "OggFixture.h"
#include "engine/audio/SdlAudioBackend.h"
#include "engine/base/scheduling/MainThreadQueue.h"
#include "support/TempFolder.h"

namespace {

using engine::SdlAudioBackend;
using Clock = std::chrono::steady_clock;

// One end report as the callback saw it: the thread shows where it was delivered and the time
// shows whether it came too early.
struct Ended {
    int id;
    std::thread::id thread;
    Clock::time_point at;
};

// Runs each test twice: the parameter is true for voices streamed as they play and false for
// voices decoded at load.
class SdlAudioBackendTest : public ::testing::TestWithParam<bool> {
protected:
    void SetUp() override {
        // SDL reads this variable when it opens audio, so it must be set before the backend is.
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        // Streamed: everything; decoded: nothing is long enough.
        backend_ = SdlAudioBackend::open(
            [this](int id) {
                // No lock guards this vector. That relies on ends being delivered on the test's
                // own thread while the queue drains, which one of the tests below checks.
                ended_.push_back({id, std::this_thread::get_id(), Clock::now()});
            },
            [] {}, streamed() ? 0.0 : std::numeric_limits<double>::infinity());
        if (!backend_) {
            GTEST_SKIP() << "SDL cannot open its dummy audio driver here";
        }
        short_ = folder_.write("short.ogg", audiotest::encodeOgg(0.2));
        // At 22050 Hz this file differs from the 44.1 kHz output, so playing it also exercises
        // resampling.
        long_ = folder_.write("long.ogg", audiotest::encodeOgg(5.0, 22050, 2));
        ASSERT_TRUE(backend_->load(short_));
        ASSERT_TRUE(backend_->load(long_));
    }
    void TearDown() override {
        // The queue is a singleton that outlives the fixture, and the end callback captures this.
        // Clearing after the backend is gone also drops whatever was posted while it closed, so
        // nothing reaches a dead fixture from the next test.
        backend_.reset();
        engine::MainThreadQueue::instance().clear();
        unsetenv("SDL_AUDIODRIVER");
    }

    static bool streamed() { return GetParam(); }

    // Drains the queue as the frame loop would, until `done` or the time is up.
    static bool waitFor(const std::function<bool()>& done, std::chrono::milliseconds limit) {
        const auto until = Clock::now() + limit;
        while (Clock::now() < until) {
            engine::MainThreadQueue::instance().drain();
            if (done()) {
                return true;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return false;
    }
    // The condition never holds, so the whole span passes with the queue still draining. A test
    // can therefore assert afterwards that no end arrived.
    static void idle(std::chrono::milliseconds span) {
        waitFor([] { return false; }, span);
    }

    testsupport::TempFolder folder_;
    std::unique_ptr<SdlAudioBackend> backend_;
    std::string short_;
    std::string long_;
    std::vector<Ended> ended_;
};

// The loudest sample of the mix since the last reset, as the device gets it.
std::atomic<int> loudest{0};

// Called on the audio thread, which is why the result is atomic. The length is in bytes and
// samples are 16-bit, hence the halving; widening to int first keeps the absolute value of -32768
// representable.
void listen(void*, Uint8* stream, int length) {
    const auto* samples = reinterpret_cast<const int16_t*>(stream);
    int peak = 0;
    for (int i = 0; i < length / 2; ++i) {
        peak = std::max(peak, std::abs(static_cast<int>(samples[i])));
    }
    loudest = std::max(loudest.load(), peak);
}

TEST_P(SdlAudioBackendTest, AVoiceIsHeardAtItsVolumeUntilItStops) {
    Mix_SetPostMix(&listen, nullptr);
    idle(std::chrono::milliseconds(60));
    // Reset only after a pause, so that buffers mixed before the change do not count towards the
    // new peak. The volume change and the stop below follow the same pattern.
    loudest = 0;
    ASSERT_TRUE(backend_->start(1, long_, false, 1.0f));
    idle(std::chrono::milliseconds(200));
    // The tone's amplitude is 0.3 of full scale.
    EXPECT_NEAR(loudest.load(), 0.3 * 32767, 0.03 * 32767);
    backend_->setVolume(1, 0.5f);
    idle(std::chrono::milliseconds(60));
    loudest = 0;
    idle(std::chrono::milliseconds(200));
    // Half volume halves the amplitude: 0.3 * 0.5 * 32767 is about 4915, with about 983 either way
    // allowed.
    EXPECT_NEAR(loudest.load(), 0.15 * 32767, 0.03 * 32767);
    backend_->stop(1);
    idle(std::chrono::milliseconds(60));
    loudest = 0;
    idle(std::chrono::milliseconds(200));
    EXPECT_EQ(loudest.load(), 0);
    // The hook belongs to the mixer, not to this test, so it has to be taken out before the next
    // one runs.
    Mix_SetPostMix(nullptr, nullptr);
}

TEST_P(SdlAudioBackendTest, AVoiceEndsAfterItsPassOnTheMainThread) {
    EXPECT_NEAR(backend_->duration(short_), 0.2, 1e-3);
    EXPECT_NEAR(backend_->duration(long_), 5.0, 1e-3);
    const auto started = Clock::now();
    ASSERT_TRUE(backend_->start(7, short_, false, 1.0f));
    ASSERT_TRUE(waitFor([&] { return !ended_.empty(); }, std::chrono::seconds(5)));
    ASSERT_EQ(ended_.size(), 1u);
    EXPECT_EQ(ended_[0].id, 7);
    EXPECT_EQ(ended_[0].thread, std::this_thread::get_id());
    EXPECT_GE(ended_[0].at - started, std::chrono::milliseconds(150))
        << "not before the sound could have played";
    // A finished voice keeps its id and position until it is stopped, so the position can still be
    // read here.
    EXPECT_NEAR(backend_->position(7), 0.2, 0.01) << "held at the end of the pass";
    backend_->stop(7);
    // Leaves time for a second report to surface, since stopping a voice that already ended must
    // not announce it again.
    idle(std::chrono::milliseconds(200));
    EXPECT_EQ(ended_.size(), 1u);
}

TEST_P(SdlAudioBackendTest, ALoopPlaysOnUntilLoopingIsSwitchedOffThenEndsWithinAPass) {
    ASSERT_TRUE(backend_->start(1, short_, true, 1.0f));
    idle(std::chrono::milliseconds(700)); // more than three passes
    EXPECT_TRUE(ended_.empty());
    // The position is counted within the current pass: after 700 ms it is back below 0.2, not at
    // 0.7.
    EXPECT_LT(backend_->position(1), 0.2 + 1e-3);
    // Taken before looping is switched off, this is what the current pass still has to play. At
    // position 0.1 it is 0.1 s, so the end may come no sooner than 40 ms after the switch.
    const auto remaining = std::chrono::duration<double>(0.2 - backend_->position(1));
    const auto switched = Clock::now();
    backend_->setLoop(1, false);
    ASSERT_TRUE(waitFor([&] { return !ended_.empty(); }, std::chrono::seconds(5)));
    EXPECT_EQ(ended_[0].id, 1);
    EXPECT_LT(ended_[0].at - switched, std::chrono::seconds(2));
    // The position runs up to a buffer (23 ms) ahead of what is heard.
    EXPECT_GE(ended_[0].at - switched, remaining - std::chrono::milliseconds(60));
}

TEST_P(SdlAudioBackendTest, PauseHoldsThePositionAndVoicesShareTheMixer) {
    ASSERT_TRUE(backend_->start(1, long_, false, 1.0f));
    ASSERT_TRUE(backend_->start(2, long_, true, 0.5f));
    idle(std::chrono::milliseconds(200));
    backend_->pause(1);
    idle(std::chrono::milliseconds(60)); // let the mixer finish the buffer in flight
    const double held = backend_->position(1);
    EXPECT_GT(held, 0.0);
    const double other = backend_->position(2);
    idle(std::chrono::milliseconds(300));
    EXPECT_EQ(backend_->position(1), held);
    // Voice 2 plays the same file, so this shows that pausing one voice leaves the other running.
    // It is well under a second into a 5 s loop, so its position cannot have wrapped back to zero.
    EXPECT_GT(backend_->position(2), other + 0.1);
    backend_->resume(1);
    EXPECT_TRUE(waitFor([&] { return backend_->position(1) > held; }, std::chrono::seconds(2)));
    EXPECT_TRUE(ended_.empty());
}

INSTANTIATE_TEST_SUITE_P(DecodedAndStreamed, SdlAudioBackendTest, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& param) {
                             return param.param ? "Streamed" : "Decoded";
                         });

// Opens the backend without a length limit, so its default decides what is decoded and what stays
// compressed. Nothing is played, hence the empty callbacks.
class SdlAudioBackendMemoryTest : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        backend_ = SdlAudioBackend::open([](int) {}, [] {});
        if (!backend_) {
            GTEST_SKIP() << "SDL cannot open its dummy audio driver here";
        }
    }
    void TearDown() override {
        backend_.reset();
        engine::MainThreadQueue::instance().clear();
        unsetenv("SDL_AUDIODRIVER");
    }

    testsupport::TempFolder folder_;
    std::unique_ptr<SdlAudioBackend> backend_;
};

TEST_F(SdlAudioBackendMemoryTest, MusicIsKeptCompressedAndEffectsDecoded) {
    const std::vector<uint8_t> music = audiotest::encodeOgg(12.0, 8000, 1);
    const std::string effect = folder_.write("effect.ogg", audiotest::encodeOgg(1.0, 8000, 1));
    ASSERT_TRUE(backend_->load(effect));
    // One second of the output format: 44.1 kHz, two 16-bit channels.
    const size_t decodedSecond = 44100 * 4;
    // The size follows the output format and not the file's 8000 Hz mono: 44100 * 4 is 176400
    // bytes. The 64 bytes of slack are 16 frames.
    EXPECT_NEAR(static_cast<double>(backend_->heldBytes()), decodedSecond, 64.0);
    const size_t effectBytes = backend_->heldBytes();
    ASSERT_TRUE(backend_->load(folder_.write("music.ogg", music)));
    // Exact, because music is counted at its file size. Decoded, 12 s would add about 2.1 million
    // bytes.
    EXPECT_EQ(backend_->heldBytes(), effectBytes + music.size());
    EXPECT_NEAR(backend_->duration(folder_.file("music.ogg")), 12.0, 1e-3);
}

} // namespace
