// The audio system's rules over the silent backend, where time moves only with update(): every
// end handler lands on a known frame.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "audio/AudioSystem.h"
#include "engine/audio/AudioEngine.h"
#include "engine/audio/OggFixture.h"
#include "engine/base/math/Random.h"
#include "engine/base/storage/FileUtils.h"
#include "engine/base/storage/KeyValueStore.h"
#include "progression/Prefs.h"
#include "support/TempFolder.h"

namespace tavelorn {
namespace {

using engine::AudioEngine;

// Length of each effect file, 30 updates of 1/60 s. Waits in the tests are this plus a margin,
// which must stay shorter than a follow-up sound that is expected to be playing still.
constexpr double EFFECT_SECONDS = 0.5;
constexpr double MUSIC_SECONDS = 1.0;

// Base names of the effect files SetUp writes. A sound whose name is not listed has no file to
// load and its play fails, so a new effect needs its name here before a test can count it.
const std::vector<std::string> effect_names = {"stone_click",
                                               "collectCoin",
                                               "collectTreasure",
                                               "collectStaminaStrength",
                                               "catapult",
                                               "bigAir1",
                                               "bigAir2",
                                               "jump",
                                               "sprint",
                                               "footsteps",
                                               "slide",
                                               "landFromJump",
                                               "landAndRoll",
                                               "lifeSaver",
                                               "stoneClose",
                                               "stoneTakesOver",
                                               "gameOver",
                                               "horse_ride",
                                               "glider",
                                               "grunt1",
                                               "grunt2",
                                               "grunt3",
                                               "grunt4",
                                               "grunt5",
                                               "grunt6",
                                               "vox1",
                                               "vox2",
                                               "vox3",
                                               "vox4",
                                               "vox5",
                                               "vox6",
                                               "vox7",
                                               "startOff1",
                                               "startOff2",
                                               "startOff3",
                                               "startOff4",
                                               "startOff5",
                                               "startOff6",
                                               "startOff7",
                                               "inventory01",
                                               "inventory02",
                                               "inventory03",
                                               "inventory04",
                                               "inventory05",
                                               "inventory06",
                                               "inventory07",
                                               "distance_phrase_1",
                                               "distance_phrase_2",
                                               "distance_phrase_3"};
const std::vector<std::string> music_names = {"menu_music", "level_1_music", "level_2_music",
                                              "level_3_music"};

// Gives each test a fresh audio system over short generated files, its own preferences store and a
// hero level the test can change at will. The engine and the search paths are process-wide, so
// SetUp changes them and TearDown puts them back.
class AudioSystemTest : public ::testing::Test {
protected:
    void SetUp() override {
        AudioEngine::setBackend(AudioEngine::Backend::Silent);
        engine::Random::seed(7);
        // Encoded once and written under each name, so effects share one length and a test need
        // not know which of several variants was picked.
        const std::vector<uint8_t> effect = audiotest::encodeOgg(EFFECT_SECONDS);
        const std::vector<uint8_t> music = audiotest::encodeOgg(MUSIC_SECONDS);
        for (const std::string& name : effect_names) {
            folder_.write("audio_android/" + name + ".ogg", effect);
        }
        for (const std::string& name : music_names) {
            folder_.write("audio_android/" + name + ".ogg", music);
        }
        savedPaths_ = engine::FileUtils::getInstance().getSearchPaths();
        // Replaces the list instead of adding to it, so bare names resolve in the temporary folder
        // and not in folders set before.
        engine::FileUtils::getInstance().setSearchPaths({folder_.file("audio_android") + "/"});
        audio_ = std::make_unique<AudioSystem>(prefs_);
        // The level is read through the fixture when the system asks, not copied now, so a test
        // can change heroLevel_ while a track is already playing.
        audio_->setHeroLevelSource([this] { return heroLevel_; });
    }
    void TearDown() override {
        // The system goes first, while the engine and the search paths it was built on are still
        // in place; end() then drops any plays that are left and restarts the ID count.
        audio_.reset();
        AudioEngine::end();
        engine::FileUtils::getInstance().setSearchPaths(savedPaths_);
        AudioEngine::setBackend(AudioEngine::Backend::Sdl);
    }

    // Moves engine time on in 60 Hz steps until at least the given time has passed. 0.55 s takes
    // about 33 updates; rounding in the running sum can add one, so exact frame counts do not
    // belong in tests that use this.
    static void seconds(double time) {
        for (double passed = 0.0; passed < time; passed += 1.0 / 60.0) {
            AudioEngine::update(1.0 / 60.0);
        }
    }
    // Music is stored under its file name with extension, such as "menu_music.ogg", while effects
    // and voices use plain keys such as "air" and "vox_key".
    bool musicPlaying(const std::string& name) const {
        return audio_->getPlayingMusic().count(name + AudioSystem::extension) == 1;
    }

    // Declaration order matters: the store opens a file in the folder and the preferences use the
    // store, so each must be built before the next and destroyed after it.
    testsupport::TempFolder folder_;
    engine::KeyValueStore store_{folder_.file("prefs.db")};
    Prefs prefs_{store_};
    std::unique_ptr<AudioSystem> audio_;
    std::vector<std::string> savedPaths_;
    int heroLevel_ = 1;
};

TEST_F(AudioSystemTest, SwitchesDecideWhatSounds) {
    struct Case {
        const char* name;
        bool sound, effects, music;
        int effectPlays, musicPlays;
    };
    const Case cases[] = {
        {"all on", true, true, true, 1, 1},
        {"effects off", true, false, true, 0, 1},
        {"music off", true, true, false, 1, 0},
        {"sound off", false, true, true, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        audio_->enableSound(c.sound);
        audio_->enableEffects(c.effects);
        audio_->enableMusic(c.music);
        // Switching music on can start the menu music, so this clears it before the counts are
        // taken.
        audio_->stop();

        audio_->playJumpSound();
        EXPECT_EQ(AudioEngine::getPlayCount(), c.effectPlays);
        audio_->stop();
        audio_->playMenuMusic();
        audio_->playLevel1Music();
        // Menu and level 1 music do not replace each other: with music on, both sound and the
        // count is 2; with it off, the count stays 0.
        EXPECT_EQ(AudioEngine::getPlayCount(), c.musicPlays * 2);
        audio_->stop();
    }
}

TEST_F(AudioSystemTest, EveryEffectIsSilentWithEffectsOff) {
    audio_->enableEffects(false);
    const std::vector<std::function<void()>> effects = {
        [&] { audio_->playClickSound(); },
        [&] { audio_->playThunderSound(); },
        [&] { audio_->playTreasureSound(); },
        [&] { audio_->playAdrenalineSound(); },
        [&] { audio_->playTreasureOpenSound(); },
        [&] { audio_->playCatapultSound(); },
        [&] { audio_->playAirSound(); },
        [&] { audio_->playSprintSound(); },
        [&] { audio_->playFootstepsSound(); },
        [&] { audio_->playSlideSound(); },
        [&] { audio_->playLandingSound(); },
        [&] { audio_->playRollingSound(); },
        [&] { audio_->playGruntSound(); },
        [&] { audio_->playInventoryGruntSound(); },
        [&] { audio_->playVoxSound(); },
        [&] { audio_->playGameOverSound(); },
        [&] { audio_->playLifeSavedSound(); },
        [&] { audio_->playStartOffSound(); },
        [&] { audio_->playEquipSound(); },
        [&] { audio_->playStoneCloseSound(); },
        [&] { audio_->playStoneTakesOverSound(); },
        [&] { audio_->playTroyHorseSound(); },
        [&] { audio_->playGliderSound(); },
        [&] { audio_->playDistanceSound(); },
    };
    // Nothing is stopped in between, so one sound slipping through would still count below. Music
    // stays on, which also shows that sounds with a music follow-up do not jump straight to it.
    for (const auto& effect : effects) {
        effect();
    }
    EXPECT_EQ(AudioEngine::getPlayCount(), 0);
    EXPECT_TRUE(audio_->getPlayingEffects().empty());
    EXPECT_TRUE(audio_->getPlayingVoices().empty());
}

TEST_F(AudioSystemTest, GuardedSoundStaysStoredUntilStopped) {
    audio_->playSprintSound();
    ASSERT_EQ(AudioEngine::getPlayCount(), 1);
    // 0.7 s is past the sprint's 0.5 s, so the engine has nothing playing, yet the system keeps
    // its entry. That entry, not the engine's state, refuses the next call until stopSprintSound()
    // drops it.
    seconds(EFFECT_SECONDS + 0.2);
    ASSERT_EQ(AudioEngine::getPlayCount(), 0);

    audio_->playSprintSound();
    EXPECT_EQ(AudioEngine::getPlayCount(), 0) << "a finished sprint sound still guards";

    audio_->stopSprintSound();
    audio_->playSprintSound();
    EXPECT_EQ(AudioEngine::getPlayCount(), 1);
}

TEST_F(AudioSystemTest, StoneTakesOverSoundsOncePerRun) {
    audio_->playStoneTakesOverSound();
    seconds(EFFECT_SECONDS + 0.2);
    audio_->playStoneTakesOverSound();
    EXPECT_EQ(AudioEngine::getPlayCount(), 0);
    // stop() lets the sound play again; waiting for it to end did not.
    audio_->stop();
    audio_->playStoneTakesOverSound();
    EXPECT_EQ(AudioEngine::getPlayCount(), 1);
}

TEST_F(AudioSystemTest, LevelTwoMusicWaitsForTheLevelOnePassToEnd) {
    struct Case {
        const char* name;
        int heroLevelAtEnd;
        const char* playingAfter;
    };
    const Case cases[] = {
        {"hero reached level 2", 2, "level_2_music"},
        {"hero fell back to level 1", 1, "level_1_music"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears the track the previous case ended with, otherwise level 2 music would still be
        // playing when the second case starts.
        audio_->stop();
        heroLevel_ = 1;
        audio_->playLevel1Music();
        audio_->playLevel2Music();
        EXPECT_TRUE(musicPlaying("level_1_music"));
        EXPECT_FALSE(musicPlaying("level_2_music")) << "level 2 must not cut level 1 short";

        // Changed after both requests, so the outcome shows that the level is read when the pass
        // ends: 2 moves on to level 2 music, 1 starts level 1 again.
        heroLevel_ = c.heroLevelAtEnd;
        seconds(MUSIC_SECONDS + 0.1);
        EXPECT_TRUE(musicPlaying(c.playingAfter));
        EXPECT_EQ(audio_->getPlayingMusic().size(), 1u);
        EXPECT_EQ(AudioEngine::getPlayCount(), 1);
    }
}

TEST_F(AudioSystemTest, LevelThreeFollowsLevelTwo) {
    heroLevel_ = 2;
    // With no level 1 music playing there is nothing to wait for, so this starts at once, while
    // the level 3 request below has to wait.
    audio_->playLevel2Music();
    ASSERT_TRUE(musicPlaying("level_2_music"));
    audio_->playLevel3Music();
    EXPECT_FALSE(musicPlaying("level_3_music"));
    heroLevel_ = 3;
    seconds(MUSIC_SECONDS + 0.1);
    EXPECT_TRUE(musicPlaying("level_3_music"));
    EXPECT_FALSE(musicPlaying("level_2_music"));
}

TEST_F(AudioSystemTest, MusicIsNotStartedTwice) {
    audio_->playMenuMusic();
    audio_->playMenuMusic();
    EXPECT_EQ(AudioEngine::getPlayCount(), 1);
    audio_->stopMenuMusic();
    EXPECT_EQ(AudioEngine::getPlayCount(), 0);
    EXPECT_FALSE(musicPlaying("menu_music"));
}

TEST_F(AudioSystemTest, VoicesDoNotPileUp) {
    audio_->playGruntSound();
    ASSERT_EQ(audio_->getPlayingVoices().size(), 1u);
    audio_->playDistanceSound();
    EXPECT_EQ(AudioEngine::getPlayCount(), 1) << "no distance phrase during a grunt";

    // The grunt's end starts a voice line, which holds the voices until it ends too.
    seconds(EFFECT_SECONDS + 0.05);
    ASSERT_EQ(audio_->getPlayingVoices().size(), 1u);
    EXPECT_EQ(audio_->getPlayingVoices().count("vox_key"), 1u);
    audio_->playVoxSound();
    EXPECT_EQ(AudioEngine::getPlayCount(), 1);

    // The line began at about 0.5 s and ends at about 1.0 s; this reaches 1.1 s. A voice entry
    // goes away with its sound, unlike the sprint's.
    seconds(EFFECT_SECONDS + 0.05);
    EXPECT_TRUE(audio_->getPlayingVoices().empty());
    audio_->playDistanceSound();
    EXPECT_EQ(AudioEngine::getPlayCount(), 1);
    EXPECT_TRUE(audio_->getPlayingVoices().empty()) << "the distance phrase is not stored";
}

TEST_F(AudioSystemTest, FollowUpSoundsWhenAnEffectEnds) {
    struct Case {
        const char* name;
        std::function<void(AudioSystem&)> play;
        std::function<bool(const AudioSystem&)> followed;
    };
    const Case cases[] = {
        {"catapult then air", [](AudioSystem& a) { a.playCatapultSound(); },
         [](const AudioSystem& a) { return a.getPlayingEffects().count("air") == 1; }},
        {"game over then menu music", [](AudioSystem& a) { a.playGameOverSound(); },
         [](const AudioSystem& a) { return a.getPlayingMusic().count("menu_music.ogg") == 1; }},
        {"treasure open then menu music", [](AudioSystem& a) { a.playTreasureOpenSound(); },
         [](const AudioSystem& a) { return a.getPlayingMusic().count("menu_music.ogg") == 1; }},
        {"start-off then level 1", [](AudioSystem& a) { a.playStartOffSound(); },
         [](const AudioSystem& a) { return a.getPlayingMusic().count("level_1_music.ogg") == 1; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Game over and treasure open both lead to menu music, so without this the third case
        // would find it playing before its own sound had ended.
        audio_->stop();
        c.play(*audio_);
        EXPECT_FALSE(c.followed(*audio_));
        // The effect ends at 0.5 s and the follow-up is then about 0.05 s in, so even the short
        // air sound is still playing.
        seconds(EFFECT_SECONDS + 0.05);
        EXPECT_TRUE(c.followed(*audio_));
    }
}

TEST_F(AudioSystemTest, StartOffSilencesEverythingFirst) {
    audio_->playMenuMusic();
    audio_->playStoneCloseSound();
    audio_->playStartOffSound();
    // Two sounds were playing; the one left is the start-off itself, which is in neither of the
    // two collections checked below.
    EXPECT_EQ(AudioEngine::getPlayCount(), 1);
    EXPECT_TRUE(audio_->getPlayingMusic().empty());
    EXPECT_TRUE(audio_->getPlayingEffects().empty());
}

TEST_F(AudioSystemTest, SoundOffStopsAllAndForgetsTheGuardedSounds) {
    audio_->playMenuMusic();
    audio_->playSprintSound();
    audio_->playGruntSound();
    // Sprint's entry would otherwise outlive its sound and refuse the next sprint, so switching
    // off has to clear the entries as well as stop the engine.
    audio_->enableSound(false);
    EXPECT_EQ(AudioEngine::getPlayCount(), 0);
    EXPECT_TRUE(audio_->getPlayingMusic().empty());
    EXPECT_TRUE(audio_->getPlayingEffects().empty());
    EXPECT_TRUE(audio_->getPlayingVoices().empty());

    audio_->enableSound(true);
    EXPECT_EQ(AudioEngine::getPlayCount(), 0) << "switching on starts nothing by itself";
}

TEST_F(AudioSystemTest, MusicSwitchStartsAndStopsMenuMusic) {
    audio_->playLevel1Music();
    audio_->enableMusic(false);
    EXPECT_EQ(AudioEngine::getPlayCount(), 0);
    audio_->enableMusic(true);
    // Switching back on starts the menu music, not the level 1 track that was cut off.
    EXPECT_TRUE(musicPlaying("menu_music"));
}

TEST_F(AudioSystemTest, SwitchesSurviveARelaunch) {
    audio_->enableSound(false);
    audio_->enableMusic(false);
    audio_->enableEffects(true);
    audio_.reset();

    // store_ still has the same file open, so the switches must have reached the file without
    // waiting for the store to close. The effects switch reads back as on although sound is off,
    // since each is kept separately.
    engine::KeyValueStore reopened(folder_.file("prefs.db"));
    Prefs prefs(reopened);
    AudioSystem relaunched(prefs);
    EXPECT_FALSE(relaunched.isSoundEnabled());
    EXPECT_FALSE(relaunched.isMusicEnabled());
    EXPECT_TRUE(relaunched.areEffectsEnabled());
}

TEST_F(AudioSystemTest, FailedPlaybackStoresNothing) {
    // Deleted after the system was built, so this relies on the file not having been loaded before
    // the first play. An entry stored for a failed sprint would block later ones until it was
    // stopped.
    std::filesystem::remove(folder_.file("audio_android/sprint.ogg"));
    audio_->playSprintSound();
    EXPECT_TRUE(audio_->getPlayingEffects().empty());
    std::filesystem::remove(folder_.file("audio_android/menu_music.ogg"));
    audio_->playMenuMusic();
    EXPECT_TRUE(audio_->getPlayingMusic().empty());
}

TEST_F(AudioSystemTest, CollectibleSoundsShareAGroupOfTen) {
    // No update runs between the calls, so no sound ends to free a place: calls 1 to 10 sound, 11
    // and 12 are refused.
    for (int i = 0; i < 12; ++i) {
        audio_->playThunderSound();
    }
    EXPECT_EQ(AudioEngine::getPlayCount(), 10);
}

} // namespace
} // namespace tavelorn
