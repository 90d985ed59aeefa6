// The audio engine on its silent backend: engine time moves only with update(), so every end,
// callback and limit lands on a known frame.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "OggFixture.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/storage/FileUtils.h"
#include "support/LogCapture.h"
#include "support/TempFolder.h"

namespace {

using engine::AudioEngine;
using engine::AudioProfile;
using engine::AudioState;

constexpr double frame = 1.0 / 60.0;

// One finish callback as it arrived; the tests use these records to tell an end from a stop, which
// leaves none.
struct Finished {
    int id;
    std::string path;
};

class AudioEngineTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The fixture does not call end(), so tests that expect the first ID to be 0 rely on this
        // switch starting afresh when several run in one process.
        AudioEngine::setBackend(AudioEngine::Backend::Silent);
        oneSecond_ = folder_.write("one_second.ogg", audiotest::encodeOgg(1.0));
        half_ = folder_.write("half.ogg", audiotest::encodeOgg(0.5));
        quarter_ = folder_.write("quarter.ogg", audiotest::encodeOgg(0.25, 24000, 2));
    }
    void TearDown() override { AudioEngine::setBackend(AudioEngine::Backend::Sdl); }

    static void frames(int count) {
        for (int i = 0; i < count; ++i) {
            AudioEngine::update(frame);
        }
    }

    // Starts a play and has its end recorded in finished_. A refused play has no ID to hang a
    // callback on, so the caller gets the invalid ID and nothing is recorded. Tests call play2d()
    // directly where the record is not wanted.
    int play(const std::string& path, bool loop = false, const AudioProfile* profile = nullptr) {
        const int id = AudioEngine::play2d(path, loop, 1.0f, profile);
        if (id != AudioEngine::INVALID_AUDIO_ID) {
            AudioEngine::setFinishCallback(id, [this](int finishedId, const std::string& file) {
                finished_.push_back({finishedId, file});
            });
        }
        return id;
    }

    testsupport::TempFolder folder_;
    std::string oneSecond_;
    std::string half_;
    std::string quarter_;
    std::vector<Finished> finished_;
};

TEST_F(AudioEngineTest, SilentBackendIsTheOneInUse) {
    EXPECT_EQ(AudioEngine::getActiveBackend(), AudioEngine::Backend::Silent);
}

TEST_F(AudioEngineTest, APlayEndsDuringTheUpdateThatCrossesItsDuration) {
    const std::pair<std::string*, int> cases[] = {{&quarter_, 15}, {&half_, 30}, {&oneSecond_, 60}};
    for (const auto& [path, lastFrame] : cases) {
        finished_.clear();
        const int id = play(*path);
        ASSERT_NE(id, AudioEngine::INVALID_AUDIO_ID) << *path;
        EXPECT_NEAR(AudioEngine::getDuration(id), lastFrame * frame, 1e-9) << *path;
        // For the quarter-second file, 14 updates leave it at 0.2333 s and still playing; the 15th
        // reaches 0.25 s and must run the callback within that same update.
        frames(lastFrame - 1);
        EXPECT_TRUE(finished_.empty()) << *path;
        EXPECT_EQ(AudioEngine::getState(id), AudioState::Playing) << *path;
        frames(1);
        ASSERT_EQ(finished_.size(), 1u) << *path;
        EXPECT_EQ(finished_[0].id, id);
        EXPECT_EQ(finished_[0].path, *path);
        EXPECT_EQ(AudioEngine::getState(id), AudioState::Stopped);
        // An ended play gives no duration any more; its state reads Stopped, the same as after a
        // stop.
        EXPECT_EQ(AudioEngine::getDuration(id), AudioEngine::TIME_UNKNOWN);
        frames(120);
        EXPECT_EQ(finished_.size(), 1u) << "a play ends once";
    }
}

TEST_F(AudioEngineTest, ALoopEndsOnlyAtTheEndOfThePassInWhichLoopingWasSwitchedOff) {
    const int id = play(oneSecond_, true);
    frames(135); // 2.25 s: a quarter into the third pass
    EXPECT_TRUE(finished_.empty());
    EXPECT_TRUE(AudioEngine::isLoop(id));
    // The time is the position within the pass, 2.25 s less two full passes, not the time since
    // the start.
    EXPECT_NEAR(AudioEngine::getCurrentTime(id), 0.25, 1e-6);
    AudioEngine::setLoop(id, false);
    EXPECT_FALSE(AudioEngine::isLoop(id));
    // 135 + 44 is 179 frames, one short of the third pass's end at 180.
    frames(44);
    EXPECT_TRUE(finished_.empty()) << "the third pass plays out";
    frames(1); // 3.0 s
    ASSERT_EQ(finished_.size(), 1u);
    EXPECT_EQ(finished_[0].id, id);
}

TEST_F(AudioEngineTest, SwitchingLoopingOnKeepsAPlayGoingPastItsEnd) {
    const int id = play(half_);
    frames(20);
    AudioEngine::setLoop(id, true);
    // 220 frames in total are 3.67 s, seven ends of a half-second pass, none of which may report a
    // finish.
    frames(200);
    EXPECT_TRUE(finished_.empty());
    EXPECT_EQ(AudioEngine::getState(id), AudioState::Playing);
}

TEST_F(AudioEngineTest, StoppingRunsNoCallback) {
    const int a = play(half_);
    const int b = play(half_);
    const int c = play(oneSecond_, true);
    AudioEngine::stop(a);
    AudioEngine::stop(12345); // unknown: ignored
    frames(10);
    // b and c are still going here, so the test covers a stop by ID and a stop of the rest; the
    // 120 frames after it would pass the end of each.
    AudioEngine::stopAll();
    frames(120);
    EXPECT_TRUE(finished_.empty());
    for (int id : {a, b, c}) {
        EXPECT_EQ(AudioEngine::getState(id), AudioState::Stopped);
    }
    EXPECT_EQ(AudioEngine::getPlayCount(), 0);
}

TEST_F(AudioEngineTest, AProfileRefusesPlaysOverItsInstanceLimitUntilOneEnds) {
    // Name, most plays at once and least seconds between starts; 0.0 sets no delay. The limit
    // holds for the group, so a profile called "other" has its own.
    const AudioProfile pickups{"pickups", 2, 0.0};
    const int first = play(half_, false, &pickups);
    frames(6);
    const int second = play(oneSecond_, false, &pickups);
    EXPECT_NE(first, AudioEngine::INVALID_AUDIO_ID);
    EXPECT_NE(second, AudioEngine::INVALID_AUDIO_ID);
    EXPECT_EQ(play(half_, false, &pickups), AudioEngine::INVALID_AUDIO_ID);
    EXPECT_NE(play(half_), AudioEngine::INVALID_AUDIO_ID) << "plays outside the group go on";
    const AudioProfile other{"other", 1, 0.0};
    EXPECT_NE(play(half_, false, &other), AudioEngine::INVALID_AUDIO_ID);

    frames(24); // the first one ends at 0.5 s
    ASSERT_FALSE(finished_.empty());
    EXPECT_EQ(finished_[0].id, first);
    EXPECT_NE(play(half_, false, &pickups), AudioEngine::INVALID_AUDIO_ID);
    AudioEngine::stop(second);
    EXPECT_NE(play(half_, false, &pickups), AudioEngine::INVALID_AUDIO_ID) << "stopping frees";
}

TEST_F(AudioEngineTest, AProfileKeepsItsMinimumDelayInEngineTime) {
    // 0 sets no limit on instances. The first play ends at 0.25 s, so the refusal at 0.4833 s
    // comes from the delay alone, which runs from the start of the last play that sounded.
    const AudioProfile spaced{"spaced", 0, 0.5};
    EXPECT_NE(play(quarter_, false, &spaced), AudioEngine::INVALID_AUDIO_ID);
    frames(12); // 0.2 s
    EXPECT_EQ(play(quarter_, false, &spaced), AudioEngine::INVALID_AUDIO_ID);
    frames(17); // 0.4833 s
    EXPECT_EQ(play(quarter_, false, &spaced), AudioEngine::INVALID_AUDIO_ID);
    frames(1); // 0.5 s
    EXPECT_NE(play(quarter_, false, &spaced), AudioEngine::INVALID_AUDIO_ID)
        << "the delay counts from the last play that sounded, not from refused ones";
}

TEST_F(AudioEngineTest, FilesThatCannotPlayGiveTheInvalidIdAndOneLogLineEach) {
    const auto good = audiotest::encodeOgg(0.5);
    // The wave bytes are given with their length, 16, because they contain zero bytes at which a
    // plain C string would end. The cut file keeps the first 40 bytes of a valid one, so it starts
    // correctly and fails later than the text does.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"missing", folder_.file("nowhere.ogg")},
        {"no name", ""},
        {"empty", folder_.write("empty.ogg", std::string())},
        {"text", folder_.write("text.ogg", std::string("not a sound at all"))},
        {"wave", folder_.write("wave.ogg", std::string("RIFF\x24\0\0\0WAVEfmt ", 16))},
        {"cut header",
         folder_.write("cut.ogg", std::vector<uint8_t>(good.begin(), good.begin() + 40))},
    };
    for (const auto& [name, path] : cases) {
        testsupport::LogCapture log;
        EXPECT_EQ(AudioEngine::play2d(path), AudioEngine::INVALID_AUDIO_ID) << name;
        EXPECT_FALSE(AudioEngine::preload(path)) << name;
        EXPECT_EQ(AudioEngine::play2d(path, true), AudioEngine::INVALID_AUDIO_ID) << name;
        EXPECT_TRUE(log.contains("\"" + path + "\"")) << name;
        size_t engineLines = 0;
        for (const auto& line : log.lines()) {
            // rfind() from position 0 tests for a prefix, and the bool adds 0 or 1. The three
            // calls above may leave two such lines between them, so repeated tries must not log
            // again.
            engineLines +=
                line.rfind("AudioEngine: cannot", 0) == 0 && line.find(path) != std::string::npos;
        }
        EXPECT_LE(engineLines, 2u) << name << ": the reason and the refusal, once";
    }
    EXPECT_EQ(AudioEngine::play2d(half_), 0) << "failed plays take no ID";
}

TEST_F(AudioEngineTest, IdsCountUpFromZeroAndStartAgainAfterEnd) {
    EXPECT_EQ(play(half_), 0);
    EXPECT_EQ(play(half_), 1);
    EXPECT_EQ(play(oneSecond_, true), 2);
    AudioEngine::end();
    frames(120);
    EXPECT_TRUE(finished_.empty()) << "end() runs no callbacks";
    EXPECT_EQ(AudioEngine::getPlayCount(), 0);
    // Numbering starts at 0 again, so an ID kept from before end() may name a new play.
    EXPECT_EQ(play(half_), 0);
}

TEST_F(AudioEngineTest, PauseAllHoldsEveryPlayWhileNewPlaysStillSound) {
    const int held = play(oneSecond_);
    frames(30);
    AudioEngine::pauseAll();
    EXPECT_EQ(AudioEngine::getState(held), AudioState::Paused);
    // pauseAll() acts on the plays there are and sets no state that later plays inherit.
    const int fresh = play(half_);
    EXPECT_EQ(AudioEngine::getState(fresh), AudioState::Playing);
    frames(30);
    ASSERT_EQ(finished_.size(), 1u);
    EXPECT_EQ(finished_[0].id, fresh);
    frames(300);
    EXPECT_EQ(finished_.size(), 1u) << "a paused play does not move";
    // Held at 30 frames, or 0.5 s, through 330 more updates; after resuming it needs just the 30
    // frames it still had left.
    EXPECT_NEAR(AudioEngine::getCurrentTime(held), 0.5, 1e-6);
    AudioEngine::resumeAll();
    EXPECT_EQ(AudioEngine::getState(held), AudioState::Playing);
    frames(29);
    EXPECT_EQ(finished_.size(), 1u);
    frames(1);
    ASSERT_EQ(finished_.size(), 2u);
    EXPECT_EQ(finished_[1].id, held);
}

TEST_F(AudioEngineTest, AFinishCallbackMayStartAndStopOtherPlays) {
    // A chain like a shout followed by music: the callback plays the next sound and stops a
    // play that ends in the same update, whose own callback must then not run.
    const int shout = AudioEngine::play2d(half_);
    // Same length as shout, so both are due on frame 30; shout's end has to be handled first for
    // the stop to come in time.
    const int other = play(half_);
    int music = AudioEngine::INVALID_AUDIO_ID;
    AudioEngine::setFinishCallback(shout, [&](int, const std::string&) {
        AudioEngine::stop(other);
        music = play(oneSecond_, true);
    });
    frames(30);
    EXPECT_TRUE(finished_.empty());
    ASSERT_NE(music, AudioEngine::INVALID_AUDIO_ID);
    EXPECT_EQ(AudioEngine::getState(music), AudioState::Playing);
    EXPECT_EQ(AudioEngine::getState(other), AudioState::Stopped);
}

TEST_F(AudioEngineTest, UncacheStopsThePlaysOfThatFileOnly) {
    const int a = play(half_);
    const int b = play(oneSecond_);
    AudioEngine::uncache(half_);
    EXPECT_EQ(AudioEngine::getState(a), AudioState::Stopped);
    EXPECT_EQ(AudioEngine::getState(b), AudioState::Playing);
    frames(60);
    // One record, for b: uncaching the file stopped a without its callback.
    ASSERT_EQ(finished_.size(), 1u);
    EXPECT_EQ(finished_[0].id, b);
    EXPECT_NE(play(half_), AudioEngine::INVALID_AUDIO_ID) << "loads again on demand";
    AudioEngine::uncacheAll();
    EXPECT_EQ(AudioEngine::getPlayCount(), 0);
    EXPECT_TRUE(AudioEngine::preload(half_));
}

TEST_F(AudioEngineTest, AFileThatWasBrokenPlaysOnceUncachedAndRepaired) {
    const std::string path = folder_.write("later.ogg", std::string("garbage"));
    EXPECT_EQ(play(path), AudioEngine::INVALID_AUDIO_ID);
    // The failure is remembered by path, so a good file in its place is not tried until uncache()
    // forgets it.
    folder_.write("later.ogg", audiotest::encodeOgg(0.5));
    EXPECT_EQ(play(path), AudioEngine::INVALID_AUDIO_ID) << "known bad until uncached";
    AudioEngine::uncache(path);
    EXPECT_NE(play(path), AudioEngine::INVALID_AUDIO_ID);
}

TEST_F(AudioEngineTest, VolumeIsKeptWithinZeroToOne) {
    // NaN compares false with both bounds, so an ordinary clamp would pass it through; it is
    // expected as 0, while infinity becomes 1.
    const std::pair<float, float> cases[] = {{0.5f, 0.5f},
                                             {-1.0f, 0.0f},
                                             {2.0f, 1.0f},
                                             {std::numeric_limits<float>::quiet_NaN(), 0.0f},
                                             {std::numeric_limits<float>::infinity(), 1.0f}};
    for (const auto& [given, kept] : cases) {
        const int id = AudioEngine::play2d(half_, false, given);
        EXPECT_EQ(AudioEngine::getVolume(id), kept) << given;
        AudioEngine::setVolume(id, given);
        EXPECT_EQ(AudioEngine::getVolume(id), kept) << given;
    }
}

TEST_F(AudioEngineTest, RelativeNamesAreFoundThroughTheSearchPaths) {
    auto& files = engine::FileUtils::getInstance();
    // auto makes a copy even if a reference is returned, so adding a path below cannot change what
    // is restored.
    const auto saved = files.getSearchPaths();
    files.addSearchPath(folder_.path().string());
    const int id = play("half.ogg");
    // Restored before the ASSERT, which returns from the test on failure and would leave the extra
    // path to later tests.
    files.setSearchPaths(saved);
    ASSERT_NE(id, AudioEngine::INVALID_AUDIO_ID);
    frames(30);
    ASSERT_EQ(finished_.size(), 1u);
    EXPECT_EQ(finished_[0].path, "half.ogg") << "callbacks get the name as it was given";
}

TEST_F(AudioEngineTest, PlaysBeyondTheLimitAreRefusedAndLogged) {
    // The places are filled within one frame, so none is freed until the 30 updates below end the
    // half-second plays.
    for (int i = 0; i < AudioEngine::MAX_PLAYS; ++i) {
        ASSERT_NE(AudioEngine::play2d(half_), AudioEngine::INVALID_AUDIO_ID) << i;
    }
    testsupport::LogCapture log;
    EXPECT_EQ(AudioEngine::play2d(half_), AudioEngine::INVALID_AUDIO_ID);
    EXPECT_TRUE(log.contains("not played"));
    frames(30);
    EXPECT_NE(AudioEngine::play2d(half_), AudioEngine::INVALID_AUDIO_ID);
}

TEST_F(AudioEngineTest, BadFrameTimesDoNotMoveTime) {
    const int id = play(half_);
    // A NaN added to a play's time would stay there, and no comparison with the duration would
    // hold again, so such steps must be dropped whole.
    for (double dt : {-1.0, std::nan(""), std::numeric_limits<double>::infinity()}) {
        AudioEngine::update(dt);
    }
    EXPECT_EQ(AudioEngine::getCurrentTime(id), 0.0);
    EXPECT_TRUE(finished_.empty());
}

TEST_F(AudioEngineTest, ReopeningRestartsLoopsUnderTheirIdsAndEndsTheRest) {
    const int loop = play(oneSecond_, true);
    const int once = play(oneSecond_);
    const int pausedLoop = play(half_, true);
    frames(20);
    AudioEngine::pauseAll();
    AudioEngine::resumeAll();
    AudioEngine::stop(pausedLoop);
    // Started at frame 20, then paused and resumed with the rest: reopening must treat it as
    // playing.
    const int held = play(half_, true);
    AudioEngine::pauseAll();
    AudioEngine::resumeAll();
    frames(5);

    EXPECT_FALSE(AudioEngine::reopenDevice()) << "the silent backend has no device";
    // At frame 25 of 60 the one-shot is cut short, yet its callback runs, unlike after stop().
    // Loops keep their IDs, and the false result above does not mean that nothing was done.
    ASSERT_EQ(finished_.size(), 1u);
    EXPECT_EQ(finished_[0].id, once);
    EXPECT_EQ(AudioEngine::getState(loop), AudioState::Playing);
    EXPECT_EQ(AudioEngine::getCurrentTime(loop), 0.0);
    EXPECT_EQ(AudioEngine::getState(held), AudioState::Playing);
    AudioEngine::setLoop(loop, false);
    // 60 frames are one whole pass from the restart. held still loops, so the second record is
    // loop's.
    frames(60);
    ASSERT_EQ(finished_.size(), 2u);
    EXPECT_EQ(finished_[1].id, loop);
}

} // namespace
