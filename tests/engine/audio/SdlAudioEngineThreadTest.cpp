// The audio engine on SDL2_mixer with SDL's dummy driver, which mixes in real time on its own
// audio thread: ends come back through the main-thread queue.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "OggFixture.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/scheduling/MainThreadQueue.h"
#include "support/LogCapture.h"
#include "support/TempFolder.h"

namespace {

using engine::AudioEngine;
using engine::AudioState;
using Clock = std::chrono::steady_clock;

// What a finish callback was given, with the thread and time of its delivery.
struct Finished {
    int id;
    std::string path;
    std::thread::id thread;
    Clock::time_point at;
};

class SdlAudioEngineTest : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        AudioEngine::setBackend(AudioEngine::Backend::Sdl);
        // The engine falls back to another backend instead of failing, so the active one has to be
        // asked for.
        if (AudioEngine::getActiveBackend() != AudioEngine::Backend::Sdl) {
            GTEST_SKIP() << "SDL cannot open its dummy audio driver here";
        }
        short_ = folder_.write("short.ogg", audiotest::encodeOgg(0.2));
        long_ = folder_.write("long.ogg", audiotest::encodeOgg(5.0, 44100, 2));
    }
    void TearDown() override {
        // The engine's state is static and would carry over into the next test. Ending it before
        // the queue is cleared also discards anything posted during shutdown, while the fixture
        // captured by the callbacks still exists.
        AudioEngine::end();
        engine::MainThreadQueue::instance().clear();
        unsetenv("SDL_AUDIODRIVER");
    }

    // The callback is attached after the play has begun. An end cannot slip through in between,
    // because ends wait in the main-thread queue until waitFor drains it.
    int play(const std::string& path, bool loop = false) {
        const int id = AudioEngine::play2d(path, loop);
        if (id != AudioEngine::INVALID_AUDIO_ID) {
            AudioEngine::setFinishCallback(id, [this](int finishedId, const std::string& file) {
                finished_.push_back({finishedId, file, std::this_thread::get_id(), Clock::now()});
            });
        }
        return id;
    }

    // Drains the queue as the frame loop would, until `done` or the time is up.
    static bool waitFor(const std::function<bool()>& done, std::chrono::milliseconds limit) {
        const auto until = Clock::now() + limit;
        while (Clock::now() < until) {
            engine::MainThreadQueue::instance().drain();
            // The step is a nominal frame, while the loop turns about every 5 ms. Twelve such
            // steps make 0.2 s in roughly 60 ms of real time, so the 150 ms lower bound in the
            // first test would fail if ends followed this step instead of the mixer.
            AudioEngine::update(1.0 / 60.0);
            if (done()) {
                return true;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return false;
    }
    static void idle(std::chrono::milliseconds span) {
        waitFor([] { return false; }, span);
    }

    testsupport::TempFolder folder_;
    std::string short_;
    std::string long_;
    std::vector<Finished> finished_;
};

TEST_F(SdlAudioEngineTest, APlayEndsWithItsCallbackOnTheMainThread) {
    const auto started = Clock::now();
    const int id = play(short_);
    ASSERT_NE(id, AudioEngine::INVALID_AUDIO_ID);
    EXPECT_NEAR(AudioEngine::getDuration(id), 0.2, 1e-3);
    ASSERT_TRUE(waitFor([&] { return !finished_.empty(); }, std::chrono::seconds(5)));
    ASSERT_EQ(finished_.size(), 1u);
    EXPECT_EQ(finished_[0].id, id);
    EXPECT_EQ(finished_[0].path, short_);
    EXPECT_EQ(finished_[0].thread, std::this_thread::get_id());
    EXPECT_GE(finished_[0].at - started, std::chrono::milliseconds(150))
        << "not before the sound could have played";
    // The id of a finished play can still be queried and reads as stopped.
    EXPECT_EQ(AudioEngine::getState(id), AudioState::Stopped);
    idle(std::chrono::milliseconds(300));
    EXPECT_EQ(finished_.size(), 1u);
}

TEST_F(SdlAudioEngineTest, ALoopPlaysOnUntilLoopingIsSwitchedOffThenEndsWithinAPass) {
    const int id = play(short_, true);
    idle(std::chrono::milliseconds(700)); // more than three passes
    EXPECT_TRUE(finished_.empty());
    EXPECT_EQ(AudioEngine::getState(id), AudioState::Playing);
    // Read before the switch, since the play may end only once this rest of the pass has been
    // heard.
    const auto remaining = std::chrono::duration<double>(0.2 - AudioEngine::getCurrentTime(id));
    const auto switched = Clock::now();
    AudioEngine::setLoop(id, false);
    ASSERT_TRUE(waitFor([&] { return !finished_.empty(); }, std::chrono::seconds(5)));
    EXPECT_EQ(finished_[0].id, id);
    // One pass is 0.2 s; the rest is the mixer's buffer and the frame that drains the queue.
    EXPECT_LT(finished_[0].at - switched, std::chrono::seconds(2));
    // The pass plays out: the position runs up to a buffer (23 ms) ahead of what is heard.
    EXPECT_GE(finished_[0].at - switched, remaining - std::chrono::milliseconds(60));
}

TEST_F(SdlAudioEngineTest, StoppedPlaysNeverCallBackAndTheirChannelsAreReused) {
    std::vector<int> ids;
    for (int i = 0; i < 40; ++i) { // more than the mixer starts with
        // Mixes both files with looping and single plays. The short single ones, such as number 2,
        // would run out during the wait below if stopping had not silenced them.
        ids.push_back(play(i % 2 == 0 ? short_ : long_, i % 3 == 0));
        ASSERT_NE(ids.back(), AudioEngine::INVALID_AUDIO_ID) << i;
    }
    // The loop above neither drains the queue nor calls update, so no end has been handled yet and
    // all 40 still count.
    EXPECT_EQ(AudioEngine::getPlayCount(), 40);
    // One play is stopped by id and the rest together, as both ways must suppress the callback.
    AudioEngine::stop(ids[0]);
    AudioEngine::stopAll();
    idle(std::chrono::milliseconds(400));
    EXPECT_TRUE(finished_.empty());
    // A second round of 40 succeeds only if the channels of the stopped plays were given back.
    // These are all short and unlooped, so each must report its end once.
    for (int i = 0; i < 40; ++i) {
        ASSERT_NE(play(short_), AudioEngine::INVALID_AUDIO_ID) << i;
    }
    ASSERT_TRUE(waitFor([&] { return finished_.size() == 40; }, std::chrono::seconds(5)));
}

TEST_F(SdlAudioEngineTest, PauseAllHoldsThePosition) {
    const int id = play(long_);
    idle(std::chrono::milliseconds(200));
    AudioEngine::pauseAll();
    idle(std::chrono::milliseconds(60)); // let the mixer finish the buffer in flight
    const double held = AudioEngine::getCurrentTime(id);
    EXPECT_GT(held, 0.0);
    idle(std::chrono::milliseconds(300));
    // Exact equality is fair here: both readings are taken after the mixer has finished its last
    // buffer, so nothing may move the position.
    EXPECT_EQ(AudioEngine::getCurrentTime(id), held);
    EXPECT_EQ(AudioEngine::getState(id), AudioState::Paused);
    AudioEngine::resumeAll();
    EXPECT_TRUE(
        waitFor([&] { return AudioEngine::getCurrentTime(id) > held; }, std::chrono::seconds(2)));
}

TEST_F(SdlAudioEngineTest, GivesTheSameIdsAndDurationsAsTheSilentBackend) {
    struct Outcome {
        std::vector<int> ids;
        std::vector<double> durations;
    };
    // Plays one fixed list and records the id and duration of each play. The list includes a
    // missing file and three plays under one profile, so whatever the engine refuses must be
    // refused alike by both backends.
    auto run = [&] {
        Outcome outcome;
        const engine::AudioProfile two{"two", 2, 0.0};
        for (const auto& [path, loop, profile] :
             std::vector<std::tuple<std::string, bool, const engine::AudioProfile*>>{
                 {short_, false, nullptr},
                 {folder_.file("missing.ogg"), false, nullptr},
                 {long_, true, &two},
                 {short_, false, &two},
                 {short_, false, &two},
                 {long_, false, nullptr}}) {
            const int id = AudioEngine::play2d(path, loop, 1.0f, profile);
            outcome.ids.push_back(id);
            outcome.durations.push_back(AudioEngine::getDuration(id));
        }
        // Resets the engine so that the second run numbers its plays from the same start. It also
        // has to happen while the profile is in scope, because plays were handed its address.
        AudioEngine::end();
        return outcome;
    };
    const Outcome sdl = run();
    AudioEngine::setBackend(AudioEngine::Backend::Silent);
    const Outcome silent = run();
    EXPECT_EQ(sdl.ids, silent.ids);
    ASSERT_EQ(sdl.durations.size(), silent.durations.size());
    for (size_t i = 0; i < sdl.durations.size(); ++i) {
        EXPECT_NEAR(sdl.durations[i], silent.durations[i], 1e-3) << i;
    }
}

TEST_F(SdlAudioEngineTest, ReopeningTheDeviceKeepsLoopsAndEndsTheRest) {
    const int loop = play(long_, true);
    const int once = play(long_);
    idle(std::chrono::milliseconds(100));
    EXPECT_TRUE(AudioEngine::reopenDevice());
    EXPECT_EQ(AudioEngine::getActiveBackend(), AudioEngine::Backend::Sdl);
    // Nothing drains the queue after reopenDevice, so the end must be reported during that call.
    // It cannot be a natural one, as the file lasts 5 s and only about 100 ms have passed.
    ASSERT_EQ(finished_.size(), 1u);
    EXPECT_EQ(finished_[0].id, once);
    EXPECT_EQ(AudioEngine::getState(loop), AudioState::Playing);
    AudioEngine::handleAudioDeviceRemoved(); // our device is still there: nothing happens
    EXPECT_EQ(AudioEngine::getState(loop), AudioState::Playing);
    EXPECT_TRUE(
        waitFor([&] { return AudioEngine::getCurrentTime(loop) > 0.05; }, std::chrono::seconds(2)))
        << "the loop plays on the new device";
    // Gives a late report from the closed device time to arrive, which would raise the count to
    // two.
    idle(std::chrono::milliseconds(100));
    EXPECT_EQ(finished_.size(), 1u) << "no stale end from the old device";
}

// Stands outside the fixture because it needs the device to fail: SDL knows no driver of this
// name, so opening audio is refused.
TEST(SdlAudioEngineFallback, WithoutAnAudioDeviceTheEngineCarriesOnSilently) {
    setenv("SDL_AUDIODRIVER", "no_such_driver", 1);
    // Must exist before the backend is chosen, since the message is logged during that call.
    testsupport::LogCapture log;
    AudioEngine::setBackend(AudioEngine::Backend::Sdl);
    EXPECT_EQ(AudioEngine::getActiveBackend(), AudioEngine::Backend::Silent);
    EXPECT_TRUE(log.contains("continuing silently"));
    testsupport::TempFolder folder;
    const std::string path = folder.write("half.ogg", audiotest::encodeOgg(0.5));
    const int id = AudioEngine::play2d(path);
    ASSERT_NE(id, AudioEngine::INVALID_AUDIO_ID);
    bool finished = false;
    AudioEngine::setFinishCallback(id, [&](int, const std::string&) { finished = true; });
    // The silent backend advances by the step it is given, not by real time: 30 steps of 1/60 s
    // cover the 0.5 s file without waiting or draining the queue.
    for (int i = 0; i < 30; ++i) {
        AudioEngine::update(1.0 / 60.0);
    }
    EXPECT_TRUE(finished);
    AudioEngine::end();
    unsetenv("SDL_AUDIODRIVER");
}

} // namespace
